#pragma once
// The owner-drawn push buttons of the dialogs:
//
//   CSXButton     a small bitmap beside the caption (save, close, pickers ...)
//   CColorButton  a flat coloured button (the preview windows)
//
// Both take a template button's place:
//   auto *b = dlg.replaceItem<CSXButton>(2);
//   b->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);

#include "platform/win/controls.h"

#include <QColor>
#include <QImage>

class CSXButton : public CButton
{
    Q_OBJECT
public:
    explicit CSXButton(QWidget *parent = nullptr);

    // Draws bitmap `id` at cx x cy beside the caption: a normal and a
    // disabled image. With `map` the key colour becomes the button face in
    // the normal image and white in the disabled one. False (and the
    // button keeps drawing its caption only) when the bitmap is unknown or
    // the size is empty.
    bool SetBitmap(int id, int cx, int cy, const QColor &key, bool map);

    QSize imageSize() const { return m_imageSize; }
    const QImage &normalImage() const { return m_normal; }
    const QImage &disabledImage() const { return m_disabled; }

    // Public so that it can be drawn into any device context.
    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;

    int m_nImageMargin = 6;   // the image's distance from the left edge
    int m_nImageTextGap = 4;  // between the image and the caption

protected:
    // Owner drawn whatever the template button it replaced said.
    void showEvent(QShowEvent *e) override;

private:
    QImage m_normal;
    QImage m_disabled;
    QSize m_imageSize;
};

class CColorButton : public CButton
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget *parent = nullptr);

    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;

    QColor m_crText = QColor(0, 0, 0);
    QColor m_crFace = QColor(240, 236, 222);
    QColor m_crDisabledText = QColor(200, 200, 200);
};

#pragma once
// The sample page of the basic settings (目安表示): page 1 of an estimate in
// the portrait layout with placeholder texts, drawn from the values being
// edited on a settings page, so that the company block, its bold lines, the
// seal, the stamp frames and the page offsets can be seen before they are
// saved. Screen only.

#include "platform/draw/dc.h"

#include <QStringList>

// What the settings page hands over.
struct SampleViewRequest {
    QStringList lines;     // the eight company lines; 0-6 are drawn
    QStringList setting;   // ten setting strings: 0 typeface, 1 left offset, 2 top offset, 3 bold flags,
                           // 5 seal choice, 6/7 seal offsets, 8 company-block offset, 9 stamp frames
};

// Draws the sample page; s is the device scale (6.0 / zoom on the screen),
// fontScale 10.4 x zoom.
void drawTs(CDCBase &dc, const SampleViewRequest &request, int scrollY, int scrollX, double s, double fontScale);

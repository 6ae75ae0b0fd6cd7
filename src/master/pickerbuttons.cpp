/*
 * Swaps a template button for a CSXButton showing the given bitmap at its natural size, or returns
 * null when the dialog yields no button for the id.
 */
#include "master/pickerbuttons.h"

#include "controls/buttons.h"
#include "platform/win/dialogbase.h"
#include "resources/bitmaps.h"

CSXButton *makePickerButton(CDialogBase &dialog, int controlId, int bitmapId)
{
    auto *button = dialog.replaceItem<CSXButton>(controlId);
    if (!button)
        return nullptr;
    // An unknown bitmap leaves the caption alone.
    const QSize size = resources::bitmapNaturalSize(bitmapId);
    button->SetBitmap(bitmapId, size.width(), size.height(), resources::bitmapKeyColour(bitmapId), true);
    return button;
}

#pragma once
// The bitmap buttons of the pickers and master-data editors: the template's
// button becomes a CSXButton with the bitmap of its role (270 close, 268
// confirm, 252 clear, 251 register, 244 save) on the key colour of that
// bitmap.

class CDialogBase;
class CSXButton;

CSXButton *makePickerButton(CDialogBase &dialog, int controlId, int bitmapId);

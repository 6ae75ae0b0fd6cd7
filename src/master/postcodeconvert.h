#pragma once
// 変換 of the customer forms (the customer form and the management dialog):
// the postal code typed into one edit becomes the address in another, after
// the user agrees. Every box is captioned "郵便番号→住所変換".

class CDialogBase;

void OnPostcodeToAddress(CDialogBase &dialog, int postcodeEdit, int addressEdit);

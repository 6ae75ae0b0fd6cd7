#pragma once
// The header of the line-item table is the one owner-drawn header of the
// lists and tables, configured by the table: face and text colours, a
// height margin, no clicks (no resizing), and a press that ends the cell
// edit.

#include "controls/mylistctrls.h"

using CHeaderTwinSNM = CMyHeaderSingle;

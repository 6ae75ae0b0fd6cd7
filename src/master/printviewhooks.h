#pragma once
// The print previews that windows below the print library open: the
// envelope (封筒) of the management dialog and of the customer form, and the
// list print of the list pages. The previews are built above the master
// data, the editors and the lists, so these reach them through seams that
// the application installs at start-up. A seam that is not installed leaves
// its button disabled.

#include "platform/core/seam.h"
#include "render/printmg.h"
#include "render/printpost.h"

#include <functional>

class QWidget;

// The envelope preview (CDlgPrintViewPost), modal.
using EnvelopeViewSeam =
    platform::Seam<struct EnvelopeViewTag, std::function<void(QWidget *parent, const EnvelopeRequest &request)>>;
// The list print preview (CDlgPrintViewMgSNMD), modal.
using ListPrintViewSeam =
    platform::Seam<struct ListPrintViewTag, std::function<void(QWidget *parent, const ListPrintRequest &request)>>;

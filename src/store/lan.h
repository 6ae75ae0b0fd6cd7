#pragma once
// Blocks between computers in the data store's LOCK folder.

// FALSE: releases every block of this computer. TRUE: removes every block of
// every computer and every other computer's presence file.
void LAN_ClearBlock(bool all);

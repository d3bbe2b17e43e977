#pragma once
// What the three information windows share: their "Close" panel button.

#include "platform/Form.h"
#include "platform/PanelButton.h"

// A "Close" button at (left, top) of parent that hides window when clicked.
platform::PanelButton *makeCloseButton(platform::Form *window, QWidget *parent, const char *name, int left, int top);

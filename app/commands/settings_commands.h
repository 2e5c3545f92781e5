// The reading and display settings as the window and other dialogs reach them: the basic
// settings (32807), the JWF read into the layers (32905), the pens before a JWC/JWW read
// from the open panel and from the DXF/DWG write settings, the layer settings dialog from
// the layer thumbnails, and the password that unlocks the log output.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

class CQxView;

// 32807: the basic settings dialog. With KDWM 2222 (a value only a hand-edited settings
// file holds) the frame's placement is taken into KDWX-KDWH and shown first.
void OnBasicSettings(const plat::ui::FrameWindow* frame);

// 32905: a JWF's layer colours and line types into the layers of a JWC or JWW drawing,
// then the standard view fitted once and the layer thumbnails rebuilt.
void OnReadJwfIntoLayers(CQxView& view);

// Dialog 174 as the DXF/DWG write settings' button 1260 runs it: on the JWW route,
// whatever the open commands chose last (restored afterwards).
void RunJwPenSetDialogForOutput(plat::ui::Dialog* parent);

// Sets the hooks through which the view, the open panel, the DXF/DWG write settings and
// the basic settings reach these dialogs.
void InstallSettingsDialogHooks();

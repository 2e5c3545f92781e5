// Plugs the output settings dialogs into the places that run them through hooks: the save
// commands (JWC 169, JWW 202, DXF/DWG 167, PDF 214), the output folder (132) and naming
// (198) buttons of the DXF/DWG and EMF dialogs and of the batch and easy-save dialogs, and
// the batch conversion's settings step.
#pragma once

// Sets the hooks; called once at start-up (and by tests that run these dialogs).
void InstallOutputDialogHooks();

// The batch conversion's settings step: runs the output settings dialog `idd` (169, 167,
// 202, 238 or 214) as a batch's settings step and returns plat::ui::kIdOk only when the user
// started the batch from it; kIdCancel otherwise. The settings-step flags are down again
// afterwards either way.
int RunBatchOutputSettings(int idd);

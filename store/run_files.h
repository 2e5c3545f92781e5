// Which central file and work files a run uses when several runs share the user's folders.
//
// The central file "$QX_DAT$.QOV" and the section and other work files have fixed names in
// the program and work folders; two runs using them at once would read each other's
// drawing. A run claims them by an exclusive lock on "$QX_DAT$.LCK" in the folder of the
// central file (DrawingFolder: the program folder, or the user's own folder of a run
// without installation) and in the work folder, when that is another folder, held until
// the run releases them or ends, however it ends. A run that finds them claimed does not
// wait (the holder may be
// a window left open): it works in a private folder of its own inside the work folder
// (QxFolders.RunFolder), which it removes at the end; private folders of runs that were
// killed are removed by the next claim.
#pragma once

#include "platform/fs/fs.h"

inline constexpr const char* kRunLockFileName = "$QX_DAT$.LCK";

struct RunFilesState {
  plat::fs::LockFile program_lock;  // "$QX_DAT$.LCK" of the program folder
  plat::fs::LockFile work_lock;     // the work folder's, when it is another folder
  plat::fs::PrivateFolder private_folder;
};
extern RunFilesState QxRunFiles;

// Claims the shared files or, when another run holds them, makes the private folder and
// points QxFolders.RunFolder at it. The program and work folders must be set. Returns 0,
// or -1 after a message when neither can be had.
int ClaimRunFiles();
// Gives the claim up: the private folder is removed with all it holds, RunFolder cleared,
// the locks dropped.
void ReleaseRunFiles();

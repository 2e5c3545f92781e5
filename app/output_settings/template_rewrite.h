// The step the DXF output settings dialogs share when they confirm: the question before the
// header template files of the work folder are rewritten, and the rewrite of both variants.
#pragma once

// "ZQ_HED.DAT と ZQ_HED2K.DAT を書換えします ..." (Yes/No); true on Yes.
bool AskRewriteHeaderTemplates();
// WriteDxfLinetypeTemplate for the plain and then the stroke-font variant; each reports its
// own failure. 0, or -1 when either failed.
int RewriteHeaderTemplates();

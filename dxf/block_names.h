// Block names the system treats specially: dimension arrowheads and marker blocks that
// are never output, layout spaces, this system's own marker block and anonymous dimension
// blocks. Used by the DXF reader, the drawing walk and the block tally.
#pragma once

// -1 for a name that is not output, 1 for an anonymous dimension block ("*D..."), else 0.
int IsReservedBlockName(const char* name);

// The BLOCKS section: a pre-scan writes one block record per block with the place of its
// contents (so an INSERT finds blocks defined after it), then the content pass reads every
// block's entities into "$QX_BDA$.TMP". Block content record k belongs to the block whose
// `first` <= k <= `last`.
#pragma once

// Called on the group-2 value "BLOCKS"; reads up to the group-0 value "ENDSEC".
void ReadBlocksSection();
// The pre-scan: block records written, the input put back where it was.
void PrescanBlocks();
// After the whole file: output numbers of the blocks and the used layers (the layer file
// is written here).
void NumberOutputBlocksAndLayers();

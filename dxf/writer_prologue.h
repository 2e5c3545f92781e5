// The steps every line, circle, point and chain emitter takes before it prints: drop
// construction lines when the template leaves them out, choose the layer and linetype
// name, and make the lineweight group.
#pragma once

struct EmitterTarget {
  const char* layer = "0";
  const char* linetype = "BYLAYER";
};

// False when the entity is not written. `dimension_line`: a LINE inside a dimension block,
// which goes on layer "0".
bool PrepareEmitter(EmitterTarget* target, bool dimension_line = false);

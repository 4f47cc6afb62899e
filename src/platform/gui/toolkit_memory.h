// Memory for the toolkit: its draw lists grow to tens of megabytes when a view paints tens of
// thousands of cells, and fresh pages cost a fault each. Large blocks come from huge pages.
#pragma once

namespace moss {

// Makes the toolkit allocate through huge-page blocks for large buffers and the heap for the
// rest, and makes the heap keep freed blocks of up to 32 MiB (and up to 64 MiB free at its top)
// for the next frame. Call before the toolkit's context is created; it stays in effect for the
// process.
void use_toolkit_memory();

}  // namespace moss

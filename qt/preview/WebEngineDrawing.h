// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::qt {

// Chooses how the web engine draws, before it is first used: through the graphics card's
// OpenGL, shared with Qt's own contexts, where there is one; in software where OpenGL is
// missing or drawn by the processor.
void prepareWebEngineDrawing();

} // namespace tw::qt

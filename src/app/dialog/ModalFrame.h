// What the settings, exit and help dialogs share: a backdrop that covers the
// whole screen with the dialog box in its middle, popping in and out.
#pragma once

#include <engine/node.h>

class ViewBase;

namespace ModalFrame {

// Stretches the backdrop over the screen (the dialog sits at the window
// origin), puts the box in its middle and pops the box in at ScaleDialog.
void open(engine::Node &backdrop, engine::Node &box);
// Pops the box out and then removes the view.
void close(ViewBase &view, engine::Node *box, engine::Node *backdrop);

}  // namespace ModalFrame

#include "dialog/ExitDialog.h"

#include <engine/director.h>
#include <engine/widgets.h>

#include "dialog/ModalFrame.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

ExitDialog::ExitDialog(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void ExitDialog::onCreate() {
    self_ = std::static_pointer_cast<ExitDialog>(shared_from_this());
    auto layer = get_child(this, "Layer.layer");
    auto box = get_child(layer, "bg");
    layer_ = layer;
    box_ = box;
    if (layer && box) ModalFrame::open(*layer, *box);

    Util::setNodeText(get_child(box, "content").get(), Util::textOrEnglish(211));
    Util::setNodeText(get_child(box, "nobtn.Text").get(), Util::textOrEnglish(212));
    Util::setNodeText(get_child(box, "yesbtn.Text").get(), Util::textOrEnglish(213));

    set_button(get_child(box, "yesbtn"),
               [](engine::ui::Widget *) { engine::Director::getInstance().end(0); });
    set_button(get_child(box, "nobtn"), bind([this](engine::ui::Widget *) { close(); }));
    // A tap on the dim layer beside the box is "no".
    set_button(layer, bind([this](engine::ui::Widget *) { close(); }));
}

void ExitDialog::close() {
    if (closing_) return;
    closing_ = true;
    auto box = box_.lock();
    auto layer = layer_.lock();
    ModalFrame::close(*this, box.get(), layer.get());
}

void ExitDialog::onCleanup() {
    if (self_.lock().get() == this) self_.reset();
    layer_.reset();
    box_.reset();
}

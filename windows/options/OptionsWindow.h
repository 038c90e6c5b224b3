#pragma once

#include "app/WindowModule.h"

namespace qor {

// The options window behind the login dialog: one button that opens the data source dialog.
class OptionsWindow : public BoundModule<OptionsWindow> {
public:
    using BoundModule::BoundModule;

    static WindowDescription describe();
    static const std::vector<Binding<OptionsWindow>> bindings;

    void Command1_Click();
};

} // namespace qor

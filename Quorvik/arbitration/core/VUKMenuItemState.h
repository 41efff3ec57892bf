#pragma once

#include <QString>

// What a mode answers for one of its menu commands, named as the main
// window's command table names them ("navigateNext:").
struct VUKMenuItemState {
    bool enabled = true;
    QString titleKey; // the title's key in the strings table; empty: the item keeps its title
};

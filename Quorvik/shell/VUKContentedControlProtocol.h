#pragma once

#include <QSizeF>

// A control that can say how much room its content needs, so that a tool
// strip can lay its controls out.
class VUKContentedControlProtocol {
public:
    virtual ~VUKContentedControlProtocol() = default;
    virtual QSizeF contentSize() const = 0;
};

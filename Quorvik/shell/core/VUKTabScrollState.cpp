/*
 * Settles the arrows' visibility first, because the visible width and the right arrow depend on
 * it.
 */
#include "VUKTabScrollState.h"

#include <cmath>

VUKTabScrollState::Output VUKTabScrollState::validate(const Input &input)
{
    Output output;
    output.arrowsHidden = input.autoHidden ? input.documentWidth <= input.containerWidth : input.hidden;
    output.scrollViewWidth = output.arrowsHidden ? input.containerWidth : input.containerWidth - ArrowsWidth;
    output.leftEnabled = input.visibleX > 0;
    // Rounding up makes a hidden rest of less than one unit count as the end: -0.5 becomes 0.
    output.rightEnabled = std::ceil(input.visibleX + output.scrollViewWidth - input.documentWidth) < 0;
    return output;
}

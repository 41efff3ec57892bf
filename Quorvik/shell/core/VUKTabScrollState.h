#pragma once

// When the arrows beside a tab strip show and which of them can scroll. The
// strip scrolls inside its container; the arrows take the container's right
// end (ArrowsWidth) when they show.
class VUKTabScrollState {
public:
    static constexpr double ArrowsWidth = 43;
    static constexpr double ArrowSegmentWidth = 19.5;
    static constexpr double DefaultStep = 85;

    struct Input {
        double containerWidth = 0;
        double documentWidth = 0; // the strip's right end
        double visibleX = 0; // where the visible part of the strip starts
        bool autoHidden = true; // hide the arrows when the strip fits
        bool hidden = false; // the arrows' current state
    };

    struct Output {
        bool arrowsHidden = false;
        double scrollViewWidth = 0;
        bool leftEnabled = false;
        bool rightEnabled = false;
    };

    // With automatic hiding the arrows hide exactly when the strip is not
    // wider than the container; the visible part is the container's width
    // less the arrows while they show. The left arrow can scroll while the
    // visible part starts right of 0, the right one while it ends before the
    // strip's end.
    static Output validate(const Input &input);

    // The visible x after one press: `step` to the right for the right arrow, to the left otherwise.
    static double scrolled(double visibleX, double step, bool right)
    {
        return right ? visibleX + step : visibleX - step;
    }
};

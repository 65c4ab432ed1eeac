// A window that must fit on the screen: the application is started again
// at a smaller scale when its fixed-size window, scaled for a dense screen,
// would not fit on that screen. The window stays laid out in its own
// logical pixels; only the number of device pixels per pixel goes down.
#pragma once

#include <QSize>
#include <memory>

class QApplication;

// The device pixels per pixel at which a window of `window` logical pixels
// with a frame of `frame` device pixels fits into `available` device
// pixels: `ratio` itself when the window fits at it, else the largest ratio
// that fits, but never less than 1 (nor less than `ratio`, when that is
// below 1 already).
double RatioThatFits(QSize window, QSize frame, QSize available, double ratio);

// Starts the application; if the window would not fit on the primary
// screen, starts it once more with the scale factor that makes it fit.
// argc and argv must outlive the application, as for QApplication itself.
std::unique_ptr<QApplication> StartApplicationThatFits(int& argc, char** argv, QSize window);

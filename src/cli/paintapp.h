// The Qt application the painting commands need for fonts and images, on no screen unless the
// environment names a platform.
#pragma once

#include <QGuiApplication>

#include <memory>

// A new application named `programName`, or null when one runs already.
std::unique_ptr<QGuiApplication> StartPaintingApplication(char* programName);

// The colour encoding of the configuration files and QColor.
//
// A stored colour is a signed 32-bit number: 0x00BBGGRR for an RGB colour
// (0x01 and 0x02 in the top byte are the palette forms, shown as their RGB
// part), or -1 .. -21 for a system colour (-(index + 1) of the classic
// system colour table; -6 is the window background). Every other value is
// out of range and shown in the fallback colour the caller gives.
#pragma once

#include <QColor>
#include <cstdint>

// Colour values named by the configuration files.
constexpr int32_t ColorBlack = 0;
constexpr int32_t ColorWhite = 16777215;
constexpr int32_t ColorRed = 255;
constexpr int32_t ColorGreen = 32768;
constexpr int32_t ColorBlue = 16711680;
constexpr int32_t ColorGray = 8421504;
constexpr int32_t ColorSilver = 12632256;
constexpr int32_t ColorNavy = 8388608;
constexpr int32_t ColorMaroon = 128;
constexpr int32_t ColorTeal = 8421376;
constexpr int32_t ColorWindow = -6;
constexpr int32_t ColorWindowText = -9;
constexpr int32_t ColorBtnFace = -16;

bool IsSystemColor(int32_t value);
bool IsColorInRange(int32_t value);

// The colour to show for a stored value; out of range gives fallback.
QColor ColorFromValue(int32_t value, const QColor& fallback = QColor(Qt::black));
// The stored form of a colour chosen by the user (always RGB).
int32_t ColorToValue(const QColor& colour);

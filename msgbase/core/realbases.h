// Test support: the bases written by real tossers, kept beside the checkout
// (../shared/realbases, or the directory named by VARNEL_REALBASES). Tests
// read copies in their own directory, never the originals, and skip where
// the folder is absent.
#pragma once

#include <string>

inline constexpr const char* kNoRealBases =
    "no real bases (../shared/realbases, or VARNEL_REALBASES)";

// The folder of the real bases, "" when it is absent.
std::string RealBasesDir();
// Copies the folder part of the real bases ("hpt/msgbase") into dir, all
// files writable; the copy's path, or "" when the real bases are absent.
std::string CopyRealBases(const std::string& part, const std::string& dir);

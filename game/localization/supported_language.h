#pragma once

#include <string>

// The languages a build may speak; the names are also the stored preference values.
enum class SupportedLanguage {
    English = 0,
    Spanish = 1,
    Portuguese = 2,
    Russian = 3,
    French = 4,
    Italian = 5,
    German = 6,
    Swedish = 7,
    Korean = 8,
    Japanese = 9,
    Chinese = 10,
};

// "Spanish" for Spanish; empty for a value outside the list.
std::string SupportedLanguageName(SupportedLanguage language);

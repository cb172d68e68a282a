// The program's exception types. Save, load and parameter checks throw them; the save and load
// paths catch them as std::exception and show their text.
#pragma once

#include <exception>

namespace Helper {

class CExceptionIOFailure : public std::exception {
public:
    CExceptionIOFailure() = default;
    CExceptionIOFailure(const CExceptionIOFailure&) = default;
    const char* what() const noexcept override { return "Failure during IO process detected"; }
};

class CExceptionInvalidImageMetric : public std::exception {
public:
    CExceptionInvalidImageMetric() = default;
    CExceptionInvalidImageMetric(const CExceptionInvalidImageMetric&) = default;
    const char* what() const noexcept override { return "Invalid image metric detected"; }
};

class CExceptionInvalidParameter : public std::exception {
public:
    CExceptionInvalidParameter() = default;
    CExceptionInvalidParameter(const CExceptionInvalidParameter&) = default;
    const char* what() const noexcept override { return "Invalid parameter detected"; }
};

}  // namespace Helper

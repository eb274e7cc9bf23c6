/*
 * Gives each UI enum a JSON form through one macro that specializes FieldTraits for it. Writing
 * turns a value into its name, or into its number if it lies outside the names. Reading takes a
 * number from 0 up to the last name or an exact, case-sensitive name; anything else throws a
 * FieldError that lists the accepted names and leaves the target unchanged. Names are matched by
 * position, so an enum and its name list must be changed together and in the same order.
 */
#pragma once
// Enumerations of the UI, stored in data by name ("MiddleCenter") or by number.

#include <iterator>
#include <string>

#include "engine/core/Fields.h"

// Declares the data form of an enum whose values run 0, 1, 2, ... in the order of the names.
#define ENGINE_NAMED_ENUM_FIELD(E, ...)                                                                 \
    template <>                                                                                       \
    struct FieldTraits<E> {                                                                           \
        static constexpr const char* kNames[] = {__VA_ARGS__};                                        \
        static Json Write(const E& v, Visitor&) {                                                     \
            auto i = static_cast<size_t>(v);                                                          \
            return i < std::size(kNames) ? Json(kNames[i]) : Json(static_cast<int64_t>(v));           \
        }                                                                                             \
        static void Read(const Json& j, E& v, Visitor&) {                                             \
            if (j.is_number_integer()) {                                                              \
                auto i = j.get<int64_t>();                                                            \
                if (i >= 0 && static_cast<size_t>(i) < std::size(kNames)) {                           \
                    v = static_cast<E>(i);                                                            \
                    return;                                                                           \
                }                                                                                     \
            } else if (j.is_string()) {                                                               \
                for (size_t i = 0; i < std::size(kNames); ++i)                                        \
                    if (j.get_ref<const std::string&>() == kNames[i]) {                               \
                        v = static_cast<E>(i);                                                        \
                        return;                                                                       \
                    }                                                                                 \
            }                                                                                         \
            std::string all;                                                                          \
            for (auto* n : kNames) all += std::string(all.empty() ? "" : ", ") + n;                   \
            throw FieldError("expected one of " + all + ", got " + j.dump());                         \
        }                                                                                             \
    }

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
// Three names accept the numbers 0 to 2: a stored 2 reads as WorldSpace, while a stored 3 throws.
ENGINE_NAMED_ENUM_FIELD(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
ENGINE_NAMED_ENUM_FIELD(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize");

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
ENGINE_NAMED_ENUM_FIELD(ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

// Runs row by row with three values to a row, so value / 3 gives the row and value % 3 the column:
// MiddleRight is 5, which is row 1, column 2.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
ENGINE_NAMED_ENUM_FIELD(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

// Bold is 1 and Italic is 2, so BoldAndItalic, 3, has both bits set; a new order would break that
// as well as the numbers already stored.
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
ENGINE_NAMED_ENUM_FIELD(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");

enum class ImageType { Simple, Sliced, Tiled, Filled };
ENGINE_NAMED_ENUM_FIELD(ImageType, "Simple", "Sliced", "Tiled", "Filled");

// The radial methods follow the two straight ones, so Radial90 is 2; a method inserted ahead of it
// would change what numbers stored in data mean.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_NAMED_ENUM_FIELD(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

// Values 0 and 1 are horizontal, 2 and 3 vertical.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_NAMED_ENUM_FIELD(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

enum class MovementType { Unrestricted, Elastic, Clamped };
ENGINE_NAMED_ENUM_FIELD(MovementType, "Unrestricted", "Elastic", "Clamped");

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
ENGINE_NAMED_ENUM_FIELD(ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric");

// Bit 0 picks right over left and bit 1 lower over upper, so LowerLeft is 2. The numbering differs
// from TextAnchor, where 2 is UpperRight, so one must not be cast to the other.
enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
ENGINE_NAMED_ENUM_FIELD(GridCorner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight");

enum class GridAxis { Horizontal, Vertical };
ENGINE_NAMED_ENUM_FIELD(GridAxis, "Horizontal", "Vertical");

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENGINE_NAMED_ENUM_FIELD(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount");

// Unconstrained is 0, so a value-initialized FitMode constrains nothing.
enum class FitMode { Unconstrained, MinSize, PreferredSize };
ENGINE_NAMED_ENUM_FIELD(FitMode, "Unconstrained", "MinSize", "PreferredSize");

}  // namespace engine

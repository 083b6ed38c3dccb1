#pragma once

namespace ui
{

// Sizes of the old layouts are in twips: 15 twips make a pixel (rounded to the nearest pixel).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips * 2 + 15) / 30 : -((-twips * 2 + 15) / 30);
}

} // namespace ui

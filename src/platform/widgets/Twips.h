#pragma once

#include <QRect>

namespace ui
{

// Sizes of the old layouts are in twips: 15 twips make a pixel (rounded to the nearest pixel).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips * 2 + 15) / 30 : -((-twips * 2 + 15) / 30);
}

// A place given in twips (left, top, width, height), in pixels.
constexpr QRect twipsRect(int x, int y, int largura, int altura)
{
    return {twipsToPixels(x), twipsToPixels(y), twipsToPixels(largura), twipsToPixels(altura)};
}

} // namespace ui

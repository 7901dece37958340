/*
 * Builds an element from a table row, assigning the state colours after the setters so that the
 * row's colours stand.
 */
#include "gui/DefaultElements.h"

CDXUTElement MakeDefaultElement(const DefaultElementRow& row) {
    CDXUTElement element;
    element.SetTexture(0, &row.textureRect, row.textureStart);
    element.textureColor.states = row.textureColors;
    element.SetFont(0, row.fontColors[DXUTState::Normal], row.textFormat);
    element.fontColor.states = row.fontColors;
    return element;
}

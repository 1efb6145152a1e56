/*
 * Draws once from caller-owned float arrays: OpenGL reads them in place, so both must hold count
 * vertices until glDrawArrays has returned.
 */
#include <epoxy/gl.h>

#include "render/TexturedArrays.h"

namespace Ostrel {

void DrawTexturedArrays(u32 mode, const f32* positions, i32 positionSize, const f32* texCoords, i32 count)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(positionSize, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace Ostrel

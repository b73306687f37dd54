/*
 * Draws the credits as a window of table rows. The scroll distance, at 0.04 pixels per elapsed
 * millisecond, selects which rows are on screen and where the first of them starts.
 */
#include "parts/credits.h"

#include <GL/gl.h>

#include "platform/show_services.h"
#include "resources/font.h"
#include "resources/textures.h"
#include "views/views.h"

// Every text keeps to the space and the codes 33 to 121, which the font covers.
const CreditLine creditsTable[creditsRowCount] = {
    {1.0f, 1.0f, 1.0f, "Vellmora"},
    {1.0f, 1.0f, 1.0f, "Written in C++20, naturally ;)"},
    {0.5f, 0.5f, 0.5f, "Made for the party's wild competition"},
    {0.5f, 0.5f, 0.5f, "Wild / Animation at"},
    {0.5f, 0.5f, 0.5f, "Stormvale Party 2026"},
    {1.0f, 1.0f, 1.0f, "Programming"},
    {0.5f, 0.5f, 0.5f, "Brakkus"},
    {0.5f, 0.5f, 0.5f, "Nyxel"},
    {0.5f, 0.5f, 0.5f, "Tovari"},
    {1.0f, 1.0f, 1.0f, "Modelling"},
    {0.5f, 0.5f, 0.5f, "Brakkus"},
    {0.5f, 0.5f, 0.5f, "Nyxel"},
    {1.0f, 1.0f, 1.0f, "Textures and Skins"},
    {0.5f, 0.5f, 0.5f, "The vellmora-datagen generator"},
    {0.5f, 0.5f, 0.5f, "Nyxel"},
    {0.5f, 0.5f, 0.5f, "Fennick"},
    {0.5f, 0.5f, 0.5f, "Tovari"},
    {1.0f, 1.0f, 1.0f, "Test,QA and Runner..."},
    {0.5f, 0.5f, 0.5f, "Fennick"},
    {0.5f, 0.5f, 0.5f, "A nameless hero of the party crew"},
    {0.5f, 0.5f, 0.5f, "Tovari"},
    {1.0f, 1.0f, 1.0f, "Forest Skybox Photo by:"},
    {0.5f, 0.5f, 0.5f, "Fennick"},
    {0.5f, 0.5f, 0.5f, "Tovari"},
    {1.0f, 1.0f, 1.0f, "Cut and fitted by:"},
    {0.5f, 0.5f, 0.5f, "Tovari"},
    {1.0f, 1.0f, 1.0f, "The Music"},
    {0.5f, 0.5f, 0.5f, "Tovari - from 'Hall Tapes Vol. 1'"},
    {0.5f, 0.5f, 0.5f, "Beyond the Hall"},
    {1.0f, 1.0f, 1.0f, "Resources Used:"},
    {0.5f, 0.5f, 0.5f, "SDL2_mixer by the SDL project"},
    {0.5f, 0.5f, 0.5f, "Source kept in a git repository"},
    {0.5f, 0.5f, 0.5f, "Our own model generator, mesh code by Nyxel"},
    {0.5f, 0.5f, 0.5f, "GCC 12.2 and CMake 3.25"},
    {0.5f, 0.5f, 0.5f, "FreeType 2 for every letter"},
    {0.5f, 0.5f, 0.5f, "Fuelled by coffee and fiery cola"},
    {1.0f, 1.0f, 1.0f, "Greetings to : "},
    {0.5f, 0.5f, 0.5f, "Kelpie Systems"},
    {0.5f, 0.5f, 0.5f, "The Marram Collective"},
    {0.5f, 0.5f, 0.5f, "Everybody from the Stormvale crew"},
    {0.5f, 0.5f, 0.5f, "All demo makers at Stormvale Party"},
    {0.5f, 0.5f, 0.5f, "#stormvale on IRCnet"},
    {1.0f, 1.0f, 1.0f, "You Have been Watching a PC-demo from"},
    {0.5f, 0.5f, 0.5f, "Quillfen Grup"},
    {0.5f, 0.5f, 0.5f, "We named it:Vellmora"},
    {0.5f, 0.5f, 0.5f, "Link to this demo and"},
    {0.5f, 0.5f, 0.5f, "info about our community"},
    {0.5f, 0.5f, 0.5f, "www.example.org/vellmora"},
    {0.5f, 0.5f, 0.5f, "Thanks for watching!"},
    {1.0f, 1.0f, 1.0f, "We are Out......click!  press ESC to exit!"},
    {0.0f, 0.0f, 0.0f, nullptr},
    {0.0f, 0.0f, 0.0f, nullptr},
    {0.0f, 0.0f, 0.0f, nullptr},
    {0.0f, 0.0f, 0.0f, nullptr},
    {0.0f, 0.0f, 0.0f, nullptr},
};

namespace {

constexpr int fontSlot = 0;
constexpr int linePitch = 40;
// 13 rows of 40 pixels make 520 pixels. That covers 480 pixels even when the first row starts up
// to 39 pixels above the top.
constexpr int rowsOnScreen = 13;  // enough to fill 480 pixels at any offset

}  // namespace

// Only sets the 2D view; the font is already loaded.
void creditsInit() { setView2D(); }

void creditsDraw(uint32_t elapsedMs) {
    // For example, 25000 ms gives a scroll of 1000 pixels.
    const float scroll = static_cast<float>(elapsedMs) * creditsScrollPerMs;
    glClear(GL_COLOR_BUFFER_BIT);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);

    // Row i's top edge is at 500 - s + 40 i: row 0 starts 20 pixels below the screen.
    if (pictureHeight + scroll > 500 && scroll < 2740) {
        const int s = static_cast<int>(scroll);
        const int d = s - 500;
        // For s = 1000, d = 500, so q = 12 and r = 20: row 12 is drawn first, at y = -20. For s =
        // 100, d = -400, so q = -10.
        const int q = d / linePitch;  // both truncate towards zero
        const int r = d % linePitch;
        int first;
        int end;
        float y;
        if (q >= 0) {
            first = q;
            y = static_cast<float>(-r);
            end = q + rowsOnScreen;
        } else {
            // Only the rows whose top edge is above the bottom of the screen.
            first = 0;
            y = static_cast<float>(500 - s);
            // For s = 100 this gives end = 2: rows 0 and 1 at y = 400 and 440, while row 2 at 480
            // would start below the screen. At s = 20 or less, end is 0 or below and no row is
            // drawn.
            end = q + rowsOnScreen - 1;
        }
        // Keeps the loop inside the table near the end of the scroll. When first is already past
        // the table, the loop does nothing.
        if (end > creditsRowCount) end = creditsRowCount;
        for (int row = first; row < end; ++row) {
            const CreditLine& line = creditsTable[row];
            setTextColour(line.r, line.g, line.b);
            drawText(pictureWidth / 2, y, line.text, 1);
            // Each row is placed 40 pixels below the one before, starting from the y found for the
            // first row.
            y += linePitch;
        }
    }

    // Each row set its own colour, so the colour goes back to white for whatever draws text next.
    setTextColour(1, 1, 1);
    glDisable(GL_TEXTURE_2D);
}

// Slot 0 holds the font, which the credits are the last to use.
void creditsTeardown() { deleteTexture(fontSlot); }

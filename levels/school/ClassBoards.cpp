// The boards of the classroom, in creation order: each builds its nodes into the hub in this
// order, and the hub calls them in this order (ClassBoard.h). A board joins with one line here:
// the drawing tools first (their nodes come first in the scene), then the animals, then spell
// it out, then the number and letter cards (made after the menu, by `buildAfterMenu`).
#include <memory>
#include <vector>

#include "levels/school/ClassView.h"
#include "levels/school/DrawingBoard.h"
#include "levels/school/GuessAnimalBoard.h"
#include "levels/school/NumberLetterBoard.h"
#include "levels/school/SpellOutBoard.h"

std::vector<std::unique_ptr<ClassBoard>> ClassView::classBoards(ClassView& hub) {
    std::vector<std::unique_ptr<ClassBoard>> boards;
    boards.push_back(std::make_unique<DrawingBoard>(hub));
    boards.push_back(std::make_unique<GuessAnimalBoard>(hub));
    boards.push_back(std::make_unique<SpellOutBoard>(hub));
    boards.push_back(std::make_unique<NumberLetterBoard>(hub));
    return boards;
}

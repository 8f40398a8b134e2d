// SPDX-License-Identifier: MIT
#include "row_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace forms {
namespace {

constexpr std::size_t kNone = SIZE_MAX;
// A toolkit that rounds each edge to a pixel may show a sliver of a row that the twips put
// just outside the view: rows that near get their native controls too.
constexpr float kMargin = 15;

}  // namespace

// An element: what the window wrote to it, and the way to its native control if it has one.
struct RowTable::Record final : TextBox, Label {
    Record(Column& c, std::size_t r) : column(&c), row(r) {}

    const TwipsRect& twips() const override { return element.rect; }
    void setTop(float top) override;
    void setVisible(bool shown) override;
    std::string text() const override { return element.text; }
    void setText(const std::string& text) override;
    void setReadOnly(bool readOnly) override;
    void setNumeric(bool numeric) override;
    void setFocus() override;
    void setCaption(const std::string& caption) override { setText(caption); }

    Column* column;
    std::size_t row;
    Element element;
};

struct RowTable::Column {
    RowTable* table = nullptr;
    std::size_t index = 0;
    std::size_t order = 0;
    ControlSpec settings;
    // Its cells' place in a row in the arrangement for fingers.
    TwipsRect finger;
    // What assistive technology says for the column's elements now: as settings at first.
    const char* accessibleName = nullptr;
    const char* describedBy = nullptr;
    TextBoxEvents events;
    bool textBox = false;
    std::deque<Record> records;  // references stay valid as rows come and go at the end
    std::unique_ptr<Array<TextBox>> boxes;
    std::unique_ptr<Array<Label>> labels;
};

// One native control a column, bound to a row or spare, and for each what it reports to and
// the text it shows. The events stay where their control was given them and outlive the
// controls: a toolkit may move the focus between them as they go. The text is the column's
// first, then what the table wrote or the user typed.
struct RowTable::Slot {
    struct Shown {
        NativeEvents events;
        std::string text;
    };
    std::size_t row = kNone;
    // Where its row stood, and how much it had grown, when its cells were last placed for
    // fingers: rows above that grow move it down.
    float fingerTop = -1;
    float fingerGrown = 0;
    std::deque<Shown> shown;
    std::vector<std::unique_ptr<NativeControl>> cells;
};

template <typename Base>
class RowTable::Array final : public ControlArray<Base> {
  public:
    Array(RowTable& table, Column& column) : table_(table), column_(column) {}
    std::size_t count() const override { return column_.records.size(); }
    Base& operator[](std::size_t index) override { return column_.records.at(index); }
    Base& load() override { return table_.load(column_); }
    void unloadLast() override { table_.unloadLast(column_); }
    void setAccessibleName(const char* pattern, const char* describedBy) override {
        table_.setAccessibleName(column_, pattern, describedBy);
    }

  private:
    RowTable& table_;
    Column& column_;
};

void RowTable::Record::setTop(float top) {
    element.rect.top = top;
    RowTable& table = *column->table;
    if (!table.inFingers_) {
        table.write(*this,
                    [](NativeControl& cell, const Record& r) { cell.setTop(r.element.rect.top); });
    }
    table.update();  // the row may have come into view or left it
}

void RowTable::Record::setVisible(bool shown) {
    element.shown = shown;
    RowTable& table = *column->table;
    table.write(*this,
                [](NativeControl& cell, const Record& r) { cell.setShown(r.element.shown); });
    if (const auto focused = table.focused();
        !shown && focused && focused->row == row && focused->column == column->index) {
        table.host_.focusedFieldHidden();
    }
}

void RowTable::Record::setText(const std::string& text) {
    element.text = text;
    if (Slot* const slot = column->table->boundSlot(*this)) {
        column->table->showText(*slot, column->index, text);
    }
    RowTable& table = *column->table;
    table.describeFrom(*column, row);
    if (table.grows_ == column->index && table.grow(row)) {
        table.update();  // the rows below move
    }
}

void RowTable::Record::setReadOnly(bool readOnly) {
    element.readOnly = readOnly;
    column->table->write(
        *this, [](NativeControl& cell, const Record& r) { cell.setReadOnly(r.element.readOnly); });
}

void RowTable::Record::setNumeric(bool numeric) {
    if (numeric == element.numeric) {
        return;  // the window says it of every row after every step
    }
    element.numeric = numeric;
    column->table->write(
        *this, [](NativeControl& cell, const Record& r) { cell.setNumeric(r.element.numeric); });
}

void RowTable::Record::setFocus() {
    RowTable* const table = column->table;
    // By place: the element may be unloaded before a focus held back is given.
    table->host_.giveFocus([table, c = column->index, r = row] {
        table->focusElement(c, r, NativeControl::FocusBy::Program);
    });
}

RowTable::RowTable(TableView& view, const TwipsRect& area, TableHost& host,
                   const NarrowArrangement* fingers)
    : view_(view), area_(area), host_(host), fingers_(fingers) {}

RowTable::~RowTable() {
    detach();  // destroying native controls may move the focus: nothing is reported
    slots_.clear();
}

void RowTable::detach() {
    detached_ = true;
    for (const auto& slot : slots_) {
        for (Slot::Shown& cell : slot->shown) {
            cell.events = {};
        }
    }
}

RowTable::Column& RowTable::addColumn(const ControlSpec& settings, std::size_t order) {
    Column& column = *columns_.emplace_back(std::make_unique<Column>());
    column.table = this;
    column.index = columns_.size() - 1;
    column.order = order;
    column.settings = settings;
    column.accessibleName = settings.accessibleName;
    column.describedBy = settings.describedBy;
    if (fingers_ != nullptr) {
        // A column the arrangement does not place keeps its size, at the row's top.
        column.finger = {settings.rect.left, 0, settings.rect.width, settings.rect.height};
        for (const Place& place : fingers_->cells) {
            if (std::string_view(place.name) == settings.name) {
                column.finger = place.rect;
            }
        }
        fingerCells_ = std::max(fingerCells_, column.finger.top + column.finger.height);
        if (fingers_->grows != nullptr && std::string_view(fingers_->grows) == settings.name) {
            grows_ = column.index;
        }
    }
    return column;
}

ControlArray<TextBox>& RowTable::addTextBoxColumn(const ControlSpec& settings, std::size_t order,
                                                  TextBoxEvents events) {
    Column& column = addColumn(settings, order);
    column.events = std::move(events);
    column.textBox = true;
    column.records.emplace_back(column, 0).element = {
        settings.text, settings.rect, !settings.hidden, settings.readOnly, settings.numeric};
    column.boxes = std::make_unique<Array<TextBox>>(*this, column);
    slotOfRow_.resize(rows(), nullptr);
    update();
    return *column.boxes;
}

ControlArray<Label>& RowTable::addLabelColumn(const ControlSpec& settings, std::size_t order) {
    Column& column = addColumn(settings, order);
    column.records.emplace_back(column, 0).element = {settings.text, settings.rect,
                                                      !settings.hidden, false, false};
    column.labels = std::make_unique<Array<Label>>(*this, column);
    slotOfRow_.resize(rows(), nullptr);
    update();
    return *column.labels;
}

void RowTable::beginRowChanges() {
    ++changesOpen_;
}

void RowTable::endRowChanges() {
    --changesOpen_;
    update();
}

void RowTable::scrolled() {
    update();
}

void RowTable::scrollTo(float twips) {
    update();  // the content height the view clamps to
    view_.scrollTo(twips);
    update();
}

std::size_t RowTable::rows() const {
    if (columns_.empty()) {
        return 0;
    }
    std::size_t rows = SIZE_MAX;
    for (const auto& column : columns_) {
        rows = std::min(rows, column->records.size());
    }
    return rows;
}

std::optional<std::size_t> RowTable::columnNamed(std::string_view name) const {
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [name](const auto& c) { return name == c->settings.name; });
    if (found == columns_.end()) {
        return std::nullopt;
    }
    return (*found)->index;
}

const RowTable::Element& RowTable::element(std::size_t column, std::size_t row) const {
    return columns_.at(column)->records.at(row).element;
}

std::size_t RowTable::nativeCells() const {
    return std::accumulate(slots_.begin(), slots_.end(), std::size_t{0},
                           [](std::size_t sum, const std::unique_ptr<Slot>& slot) {
                               return sum + slot->cells.size();
                           });
}

std::optional<RowTable::Binding> RowTable::bindingOf(const NativeControl& cell) const {
    for (const auto& slot : slots_) {
        for (std::size_t c = 0; c < slot->cells.size(); ++c) {
            if (slot->cells[c].get() == &cell) {
                if (slot->row == kNone) {
                    return std::nullopt;
                }
                return Binding{c, slot->row};
            }
        }
    }
    return std::nullopt;
}

std::optional<RowTable::Binding> RowTable::focused() const {
    if (focusSlot_ == nullptr || focusSlot_->row == kNone) {
        return std::nullopt;
    }
    return Binding{focusColumn_, focusSlot_->row};
}

NativeControl* RowTable::focusedCell() const {
    if (focusSlot_ == nullptr || focusSlot_->row == kNone) {
        return nullptr;
    }
    return focusSlot_->cells.at(focusColumn_).get();
}

std::string RowTable::focusedName() const {
    const auto field = focused();
    return field ? elementName(columns_[field->column]->settings.name, field->row) : std::string();
}

bool RowTable::focusNamed(std::string_view name) {
    for (const auto& column : columns_) {
        if (const auto row = elementIndex(column->settings.name, name)) {
            if (!column->textBox || *row >= rows() || !column->records[*row].element.shown) {
                return false;
            }
            column->records[*row].setFocus();
            return true;
        }
    }
    return false;
}

RowTable::Record& RowTable::load(Column& column) {
    const Element first = column.records.front().element;
    Record& record = column.records.emplace_back(column, column.records.size());
    record.element = first;
    record.element.shown = false;
    slotOfRow_.resize(rows(), nullptr);
    update();
    return record;
}

void RowTable::unloadLast(Column& column) {
    if (column.records.size() <= 1) {
        return;
    }
    const std::size_t row = column.records.size() - 1;
    if (row < slotOfRow_.size() && slotOfRow_[row] != nullptr) {
        Slot& slot = *slotOfRow_[row];
        // A destroyed control reports nothing, not even the loss of the focus it had.
        if (focusSlot_ == &slot) {
            focusSlot_ = nullptr;
        }
        if (leaving_ == &slot) {
            leaving_ = nullptr;
        }
        unbind(slot);
    }
    column.records.pop_back();
    slotOfRow_.resize(rows());
    update();
}

RowTable::Slot* RowTable::boundSlot(const Record& record) const {
    if (record.row >= slotOfRow_.size()) {
        return nullptr;
    }
    Slot* const slot = slotOfRow_[record.row];
    return slot != nullptr && record.column->index < slot->cells.size() ? slot : nullptr;
}

void RowTable::write(const Record& record, void (*apply)(NativeControl&, const Record&)) {
    if (Slot* const slot = boundSlot(record)) {
        apply(*slot->cells[record.column->index], record);
    }
}

// A native control is written only a text it does not show already: as for any control, the
// same text written again keeps a selection made in it, and a control bound to another row
// often shows the same (every caption of a column alike).
void RowTable::showText(Slot& slot, std::size_t column, const std::string& text) {
    if (slot.shown[column].text != text) {
        slot.shown[column].text = text;
        slot.cells[column]->setText(text);
        if (columns_[column]->settings.elide) {
            slot.cells[column]->setToolTip(text);
        }
    }
}

bool RowTable::pinned(const Slot& slot) const {
    return &slot == focusSlot_ || &slot == leaving_;
}

float RowTable::rowTop(std::size_t row) const {
    if (inFingers_) {
        return area_.top + fingerTop(row);
    }
    float top = columns_.front()->records[row].element.rect.top;
    for (const auto& column : columns_) {
        top = std::min(top, column->records[row].element.rect.top);
    }
    return top;
}

float RowTable::rowBottom(std::size_t row) const {
    if (inFingers_) {
        const float top = fingerTop(row);
        measureTo(row + 1);
        return area_.top + top + fingerCells_ + grown_[row];
    }
    float bottom = 0;
    for (const auto& column : columns_) {
        const TwipsRect& rect = column->records[row].element.rect;
        bottom = std::max(bottom, rect.top + rect.height);
    }
    return bottom;
}

void RowTable::arrange(bool fingers) {
    fingers = fingers && fingers_ != nullptr;
    if (fingers == inFingers_) {
        return;
    }
    inFingers_ = fingers;
    grown_.clear();
    grownTotal_ = 0;
    measured_ = 0;
    topsKnown_ = 0;
    growRows();
    for (const auto& slot : slots_) {
        slot->fingerTop = -1;
        if (slot->row != kNone && !fingers) {
            for (std::size_t c = 0; c < slot->cells.size(); ++c) {
                placeCell(*slot->cells[c], c, slot->row);
            }
        }
    }
    update();  // for fingers the rows bound are placed there
}

// Rows loaded wait to be measured until they are reached, and rows unloaded are forgotten.
void RowTable::growRows() {
    if (!inFingers_) {
        return;
    }
    const std::size_t n = rows();
    while (grown_.size() > n) {
        grownTotal_ -= grown_.back();
        grown_.pop_back();
    }
    grown_.resize(n, 0);
    measured_ = std::min(measured_, n);
    topsKnown_ = std::min(topsKnown_, measured_ + 1);
}

// The text of a measured row changed: measured again; true when its height changed.
bool RowTable::grow(std::size_t row) {
    return inFingers_ && row < measured_ && setGrown(row, measure(row));
}

// The row's height beyond the pitch, as the text of the column that grows needs.
float RowTable::measure(std::size_t row) const {
    if (!grows_) {
        return 0;
    }
    const Column& column = *columns_[*grows_];
    return std::max(0.0f,
                    view_.grownHeight(column.records[row].element.text) - column.finger.height);
}

bool RowTable::setGrown(std::size_t row, float grown) const {
    if (grown == grown_[row]) {
        return false;
    }
    grownTotal_ += grown - grown_[row];
    grown_[row] = grown;
    topsKnown_ = std::min(topsKnown_, row + 1);
    return true;
}

// The rows before `count` measured, in order. A row is measured only once its place is asked
// for, so that a sheet of 32767 rows comes in at the cost of the rows in view: measuring a
// text may take a layout of the page.
void RowTable::measureTo(std::size_t count) const {
    for (count = std::min(count, grown_.size()); measured_ < count; ++measured_) {
        setGrown(measured_, measure(measured_));
    }
}

float RowTable::grownOf(std::size_t row) const {
    return row < grown_.size() ? grown_[row] : 0;
}

// From the table's top, each row a pitch and what it grew below the one before; worked out as
// far as asked, so that rows growing below the view cost nothing until they are reached.
float RowTable::fingerTop(std::size_t row) const {
    measureTo(row);
    if (fingerTops_.size() <= row) {
        fingerTops_.resize(std::max(row + 1, grown_.size()));
    }
    if (topsKnown_ == 0) {
        fingerTops_[0] = 0;
        topsKnown_ = 1;
    }
    for (; topsKnown_ <= row; ++topsKnown_) {
        fingerTops_[topsKnown_] =
            fingerTops_[topsKnown_ - 1] + fingers_->pitch + grown_[topsKnown_ - 1];
    }
    return fingerTops_[row];
}

// The first row whose lower edge is below `y`, rows standing one below the other. For fingers
// the rows measured are searched, then the rows after them measured one by one up to it.
std::size_t RowTable::firstRowBelow(float y) const {
    const std::size_t n = rows();
    std::size_t low = 0;
    std::size_t high = inFingers_ ? std::min(n, measured_) : n;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (rowBottom(middle) <= y) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    while (inFingers_ && low < n && rowBottom(low) <= y) {
        ++low;
    }
    return low;
}

// A cell at its element's top in the form's own arrangement. For fingers at its column's place
// in the row: the cell that grows as tall as its text, the cells below it as much lower.
void RowTable::placeCell(NativeControl& cell, std::size_t column, std::size_t row) const {
    if (!inFingers_) {
        cell.setTop(columns_[column]->records[row].element.rect.top);
        return;
    }
    const TwipsRect& at = columns_[column]->finger;
    const float grown = grownOf(row);
    const bool below = grows_ && at.top > columns_[*grows_]->finger.top;
    cell.setFingerPlace(area_.top + fingerTop(row) + at.top + (below ? grown : 0),
                        at.height + (column == grows_ ? grown : 0));
}

// For fingers, the rows bound whose place moved since their cells were placed.
void RowTable::placeRows() {
    if (!inFingers_) {
        return;
    }
    for (const auto& slot : slots_) {
        if (slot->row == kNone) {
            continue;
        }
        const float top = fingerTop(slot->row);
        const float grown = grownOf(slot->row);
        if (top != slot->fingerTop || grown != slot->fingerGrown) {
            slot->fingerTop = top;
            slot->fingerGrown = grown;
            for (std::size_t c = 0; c < slot->cells.size(); ++c) {
                placeCell(*slot->cells[c], c, slot->row);
            }
        }
    }
}

void RowTable::update() {
    if (changesOpen_ > 0 || detached_) {
        return;
    }
    if (updating_) {
        again_ = true;  // the view changed under the layout: once more when it is done
        return;
    }
    updating_ = true;
    do {
        again_ = false;
        layOut();
    } while (again_);
    updating_ = false;
}

void RowTable::layOut() {
    growRows();
    const std::size_t n = rows();
    // For fingers by the rows' sum, which needs no row's top, the rows not yet measured taken as
    // a pitch high.
    const float content =
        n == 0       ? 0
        : inFingers_ ? static_cast<float>(n - 1) * fingers_->pitch + grownTotal_ + fingerCells_
                     : rowBottom(n - 1) - area_.top;
    if (content != contentHeight_) {
        contentHeight_ = content;
        view_.setContentHeight(content);
    }
    if (n != rowCount_) {
        rowCount_ = n;
        view_.setRowCount(n);
    }
    const float viewTop = area_.top + view_.scrollTop();
    const float top = viewTop - kMargin;
    const float bottom = viewTop + view_.viewHeight() + kMargin;
    const std::size_t first = firstRowBelow(top);
    std::size_t last = first;
    while (last < n && rowTop(last) < bottom) {
        ++last;
    }

    for (const auto& slot : slots_) {
        if (slot->row != kNone && (slot->row < first || slot->row >= last) && !pinned(*slot)) {
            unbind(*slot);
        }
    }
    for (std::size_t row = first; row < last; ++row) {
        if (slotOfRow_[row] == nullptr) {
            slotFor(row);
        }
    }
    // Columns added after a native row was made.
    for (const auto& slot : slots_) {
        makeCells(*slot);
    }
    placeRows();
    keepInRowOrder();
}

// A row coming into view takes whichever native row is spare, so the native controls come to
// stand out of the rows' order. They are moved back only when they are, and as few as may be:
// those that stand in the longest run already in order stay where they are.
void RowTable::keepInRowOrder() {
    std::vector<const Slot*> bound;
    for (const auto& slot : slots_) {
        if (slot->row != kNone) {
            bound.push_back(slot.get());
        }
    }
    std::sort(bound.begin(), bound.end(),
              [](const Slot* a, const Slot* b) { return a->row < b->row; });
    std::vector<NativeControl*> wanted;
    std::vector<std::size_t> at;  // where each of them stands now
    for (const Slot* slot : bound) {
        for (const auto& cell : slot->cells) {
            wanted.push_back(cell.get());
            at.push_back(static_cast<std::size_t>(
                std::find(nativeOrder_.begin(), nativeOrder_.end(), cell.get()) -
                nativeOrder_.begin()));
        }
    }
    if (std::is_sorted(at.begin(), at.end())) {
        return;
    }
    // The longest increasing run of places, by patience: tails[k] ends the best run of k + 1.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(at.size(), kNone);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const auto k = static_cast<std::size_t>(
            std::lower_bound(tails.begin(), tails.end(), at[i],
                             [&at](std::size_t t, std::size_t place) { return at[t] < place; }) -
            tails.begin());
        if (k > 0) {
            before[i] = tails[k - 1];
        }
        if (k == tails.size()) {
            tails.push_back(i);
        } else {
            tails[k] = i;
        }
    }
    std::vector<bool> stays(at.size(), false);
    for (std::size_t i = tails.back(); i != kNone; i = before[i]) {
        stays[i] = true;
    }
    std::vector<TableView::CellMove> moves;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!stays[i]) {
            NativeControl* const after = i == 0 ? nullptr : wanted[i - 1];
            moves.push_back({wanted[i], after});
            nativeOrder_.erase(std::find(nativeOrder_.begin(), nativeOrder_.end(), wanted[i]));
            nativeOrder_.insert(
                after == nullptr ? nativeOrder_.begin()
                                 : std::find(nativeOrder_.begin(), nativeOrder_.end(), after) + 1,
                wanted[i]);
        }
    }
    view_.moveCells(moves);
}

bool RowTable::makeSpareRow() {
    if (columns_.empty() || detached_) {
        return false;
    }
    // Rows do not overlap, so no more of them meet the band layOut() binds than rows as tall
    // as the tallest column would; and the focused row may be kept out of view besides.
    float tallest = 0;
    for (const auto& column : columns_) {
        tallest = std::max(tallest, column->settings.rect.height);
    }
    if (inFingers_) {
        tallest = fingers_->pitch;  // there rows stand at least a pitch apart
    }
    if (tallest <= 0) {
        return false;
    }
    const auto enough =
        static_cast<std::size_t>(std::ceil((view_.viewHeight() + 2 * kMargin) / tallest)) + 2;
    if (slots_.size() >= enough) {
        return false;
    }
    if (changesOpen_ > 0 || updating_) {
        return true;  // not in the middle of a layout; the next call makes it
    }
    makeCells(*slots_.emplace_back(std::make_unique<Slot>()));
    return true;
}

RowTable::Slot& RowTable::slotFor(std::size_t row) {
    if (slotOfRow_[row] != nullptr) {
        return *slotOfRow_[row];
    }
    const auto spare = std::find_if(slots_.begin(), slots_.end(),
                                    [](const std::unique_ptr<Slot>& s) { return s->row == kNone; });
    Slot& slot = spare != slots_.end() ? **spare : *slots_.emplace_back(std::make_unique<Slot>());
    bind(slot, row);
    return slot;
}

void RowTable::makeCells(Slot& slot) {
    while (slot.cells.size() < columns_.size()) {
        const std::size_t c = slot.cells.size();
        Slot* const s = &slot;
        const Column& made = *columns_[c];
        const Slot::Shown& shown = slot.shown.emplace_back(Slot::Shown{
            NativeEvents{
                .changed = [this, s, c](const std::string& text) { cellChanged(*s, c, text); },
                .focused = [this, s, c] { cellFocused(*s, c); },
                .selected =
                    [this] {
                        if (!detached_) {
                            host_.fieldSelected();
                        }
                    }},
            made.settings.text});
        NativeControl& cell =
            *slot.cells.emplace_back(view_.makeCell(made.settings, made.order, shown.events));
        nativeOrder_.push_back(&cell);
        if (made.settings.elide) {
            cell.setToolTip(made.settings.text);
        }
        cell.setShown(false);
        if (slot.row != kNone) {
            showElement(slot, c, slot.row);
        }
    }
}

void RowTable::bind(Slot& slot, std::size_t row) {
    slot.row = row;
    slotOfRow_[row] = &slot;
    for (std::size_t c = 0; c < slot.cells.size(); ++c) {
        showElement(slot, c, row);
    }
    makeCells(slot);
    slot.fingerTop = inFingers_ ? fingerTop(row) : -1;
    slot.fingerGrown = grownOf(row);
}

void RowTable::showElement(Slot& slot, std::size_t c, std::size_t row) {
    const Column& column = *columns_[c];
    NativeControl& cell = *slot.cells[c];
    const Element& e = column.records[row].element;
    nameElement(cell, column, row);
    showText(slot, c, e.text);
    placeCell(cell, c, row);
    cell.setReadOnly(e.readOnly);
    cell.setNumeric(e.numeric);
    cell.setShown(e.shown);
}

void RowTable::nameElement(NativeControl& cell, const Column& column, std::size_t row) {
    cell.setNames(row, elementName(column.settings.name, row),
                  column.accessibleName != nullptr
                      ? elementAccessibleName(column.accessibleName, row)
                      : std::string());
    const auto by = column.describedBy != nullptr ? columnNamed(column.describedBy) : std::nullopt;
    cell.setDescription(by && row < columns_[*by]->records.size()
                            ? columns_[*by]->records[row].element.text
                            : std::string());
}

// Texts compared, not their places: a window may say the same in another string.
void RowTable::setAccessibleName(Column& column, const char* pattern, const char* describedBy) {
    const auto same = [](const char* a, const char* b) {
        return a == b || (a != nullptr && b != nullptr && std::string_view(a) == b);
    };
    if (same(pattern, column.accessibleName) && same(describedBy, column.describedBy)) {
        return;  // the window says it after every step
    }
    column.accessibleName = pattern;
    column.describedBy = describedBy;
    for (const auto& slot : slots_) {
        if (slot->row != kNone && column.index < slot->cells.size()) {
            nameElement(*slot->cells[column.index], column, slot->row);
        }
    }
}

// The elements of the row that the changed one describes, where they have native controls.
void RowTable::describeFrom(const Column& changed, std::size_t row) {
    if (row >= slotOfRow_.size() || slotOfRow_[row] == nullptr) {
        return;
    }
    Slot& slot = *slotOfRow_[row];
    for (const auto& column : columns_) {
        if (column->describedBy != nullptr &&
            changed.settings.name == std::string_view(column->describedBy) &&
            column->index < slot.cells.size()) {
            slot.cells[column->index]->setDescription(changed.records[row].element.text);
        }
    }
}

void RowTable::unbind(Slot& slot) {
    // Spare before anything is hidden: a toolkit that moves the focus away from a hidden
    // control must find this row gone.
    if (slot.row < slotOfRow_.size() && slotOfRow_[slot.row] == &slot) {
        slotOfRow_[slot.row] = nullptr;
    }
    slot.row = kNone;
    for (const auto& cell : slot.cells) {
        cell->setShown(false);
        cell->setNames(std::nullopt, {}, {});
        cell->setDescription({});
    }
}

void RowTable::scrollIntoView(std::size_t row) {
    update();  // the content height the view clamps to
    if (row >= rows()) {
        return;
    }
    const float top = rowTop(row) - area_.top;
    const float bottom = rowBottom(row) - area_.top;
    const float at = view_.scrollTop();
    const float height = view_.viewHeight();
    if (top < at) {
        view_.scrollTo(top);
    } else if (bottom > at + height) {
        view_.scrollTo(std::min(top, bottom - height));
    }
    update();
}

void RowTable::focusElement(std::size_t column, std::size_t row, NativeControl::FocusBy how) {
    if (detached_ || row >= rows()) {
        return;
    }
    scrollIntoView(row);
    Slot& slot = slotFor(row);
    slot.cells.at(column)->setFocus(how);
}

bool RowTable::tab(bool backwards) {
    if (detached_ || focusSlot_ == nullptr || focusSlot_->row == kNone) {
        return false;
    }
    return focusFrom(static_cast<std::ptrdiff_t>(focusSlot_->row * columns_.size() + focusColumn_),
                     backwards);
}

void RowTable::page(bool down) {
    if (detached_ || focusSlot_ == nullptr || focusSlot_->row == kNone) {
        return;
    }
    const std::size_t from = focusSlot_->row;
    const std::size_t column = focusColumn_;
    const std::size_t n = rows();
    const float height = view_.viewHeight();
    // The rows from the focused one on (back) that a view holds wholly, at least that one.
    std::size_t held = 1;
    if (down) {
        while (from + held < n && rowBottom(from + held) - rowTop(from) <= height) {
            ++held;
        }
    } else {
        while (held <= from && rowBottom(from) - rowTop(from - held) <= height) {
            ++held;
        }
    }
    std::size_t to = down ? std::min(from + held, n - 1) : from - std::min(held, from);
    // A row whose field is hidden is passed over, towards the focused one.
    while (to != from && !columns_[column]->records[to].element.shown) {
        if (down) {
            --to;
        } else {
            ++to;
        }
    }
    if (to == from) {
        scrollIntoView(from);
    } else {
        focusElement(column, to, NativeControl::FocusBy::Tab);
    }
}

bool RowTable::enter(bool backwards) {
    if (detached_) {
        return false;
    }
    const auto end = static_cast<std::ptrdiff_t>(rows() * columns_.size());
    return focusFrom(backwards ? end : -1, backwards);
}

// Positions run row by row, and within a row column by column: the focus order.
bool RowTable::focusFrom(std::ptrdiff_t position, bool backwards) {
    const auto m = static_cast<std::ptrdiff_t>(columns_.size());
    const auto end = static_cast<std::ptrdiff_t>(rows()) * m;
    for (std::ptrdiff_t p = position + (backwards ? -1 : 1); p >= 0 && p < end;
         p += backwards ? -1 : 1) {
        const Column& column = *columns_[static_cast<std::size_t>(p % m)];
        const Record& record = column.records[static_cast<std::size_t>(p / m)];
        if (column.textBox && record.element.shown) {
            focusElement(column.index, record.row,
                         backwards ? NativeControl::FocusBy::Backtab : NativeControl::FocusBy::Tab);
            return true;
        }
    }
    return false;
}

void RowTable::cellChanged(Slot& slot, std::size_t column, const std::string& text) {
    slot.shown[column].text = text;
    if (detached_ || slot.row == kNone) {
        return;
    }
    const std::size_t row = slot.row;
    Record& record = columns_[column]->records[row];
    // A native control bound to another row while it handled an event of its own may report
    // the text it was given as a change.
    if (record.element.text == text) {
        return;
    }
    record.element.text = text;
    describeFrom(*columns_[column], row);
    if (const auto& changed = columns_[column]->events.changed) {
        changed(row, text);
    }
    if (slot.row == row) {
        scrollIntoView(row);  // typing into a field scrolled out of view brings it back
    }
}

void RowTable::cellFocused(Slot& slot, std::size_t column) {
    if (detached_ || slot.row == kNone) {
        return;
    }
    // The focus given back to the field that had it, as the window is activated again or the
    // message box closes, is no news: it would scroll back to the field.
    if (focusSlot_ == &slot && focusColumn_ == column) {
        return;
    }
    Slot* const before = std::exchange(focusSlot_, &slot);
    const std::size_t beforeColumn = std::exchange(focusColumn_, column);
    if (before != nullptr) {
        lostFocus(*before, beforeColumn);
    } else {
        host_.focusEntering();
    }
    if (focusSlot_ == &slot && slot.row != kNone) {
        scrollIntoView(slot.row);
    }
}

void RowTable::blur() {
    if (Slot* const slot = std::exchange(focusSlot_, nullptr); slot != nullptr && !detached_) {
        lostFocus(*slot, focusColumn_);
    }
}

void RowTable::lostFocus(Slot& slot, std::size_t column) {
    if (slot.row == kNone) {
        return;
    }
    // The row keeps its native controls while the window handles the focus-out, which is the
    // row's own, wherever the view has scrolled.
    const std::size_t row = slot.row;
    Slot* const before = leaving_;
    leaving_ = &slot;
    if (const auto& report = columns_[column]->events.lostFocus) {
        report(row);
    }
    leaving_ = before;
    update();
}

}  // namespace forms

/*
 * Parses, edits and writes a named table of comma-separated text. CreateTable splits the text into
 * lines and cells, checks the header for repeats and passes the rows through AddDataObject, which
 * holds the admission rules for parsed and hand-built rows alike. Rows live in a vector in
 * insertion order, while a map from primary key to vector index serves the lookups; adding,
 * deleting and clearing must keep the two in step. GetContent turns the table back into the same
 * unquoted text form.
 */
#include "data/csv_table.h"

#include <algorithm>
#include <unordered_set>

#include "data/csv_text.h"
#include "platform/engine/log.h"

namespace {

// Dropping '\r' lets CRLF and LF text split alike on '\n'; a lone '\r' inside a cell disappears as
// well.
std::string WithoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char c) { return c != '\r'; });
    return out;
}

// Rows store their keys trimmed, so two header cells that trim alike would share one value
// and the saved text would lose a column.
const std::string* RepeatedKey(const std::vector<std::string>& header,
                               std::vector<std::string>& trimmed) {
    std::unordered_set<std::string_view> seen;
    trimmed.reserve(header.size());
    // The vector is complete before the first view into it is taken below. The returned pointer
    // also refers to it, so the caller's vector must outlive that pointer.
    for (const std::string& key : header) trimmed.push_back(csv_text::Trim(key));
    // Starts at 1 because column 0 is the primary key, which is not stored as an attribute:
    // "id,id,age" passes, while "id,age,age" is reported.
    for (std::size_t j = 1; j < trimmed.size(); ++j)
        if (!seen.insert(trimmed[j]).second) return &trimmed[j];
    return nullptr;
}

}  // namespace

CSVTable::CSVTable(std::string name, std::vector<std::string> atrributeKeys)
    : _name(std::move(name)),
      _atrributeKeys(std::make_shared<const std::vector<std::string>>(std::move(atrributeKeys))) {}

std::unique_ptr<CSVTable> CSVTable::CreateTable(std::string tableName,
                                                std::string_view tableContent) {
    // Lines and cells are views into this copy, so it has to live until the last row is built.
    const std::string text = WithoutCarriageReturns(tableContent);
    // Split gives at least one part even for empty text, so lines[0] exists.
    const std::vector<std::string_view> lines = csv_text::Split(text, '\n');
    // A header alone is a table without rows, as an empty table is written.
    if (lines.size() < 2 && lines[0].empty()) {
        engine::Log::Error("The csv file is not csv table format.");
        return nullptr;
    }

    std::vector<std::string> header;
    for (std::string_view cell : csv_text::Split(lines[0], ',')) header.emplace_back(cell);
    // Trimmed names for the rows' attributes; the table itself keeps the header untrimmed.
    std::vector<std::string> keys;
    if (const std::string* repeated = RepeatedKey(header, keys)) {
        engine::Log::Error("The csv header repeats the key '{}'.", *repeated);
        return nullptr;
    }

    auto table = std::make_unique<CSVTable>(std::move(tableName), std::move(header));
    const CSVDataObject::Header& shared = table->_atrributeKeys;
    const std::size_t columns = shared->size();
    for (std::size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::string_view> cells = csv_text::Split(lines[line], ',');
        // This bound keeps keys[j] below in range. Shorter lines are accepted and get fewer
        // attributes: under four columns, a line of two cells gives one.
        if (cells.size() > columns) {
            engine::Log::Error("The line {} has more cells than the header; it is skipped.",
                               line + 1);
            continue;
        }
        std::vector<CSVDataObject::Attribute> attributes;
        attributes.reserve(cells.size() - 1);
        for (std::size_t j = 1; j < cells.size(); ++j)
            attributes.emplace_back(keys[j], csv_text::Trim(cells[j]));
        std::string major = csv_text::Trim(cells[0]);
        // When two lines share a primary key the earlier one stays: the later is refused here and
        // parsing goes on.
        table->AddDataObject(major, CSVDataObject(major, std::move(attributes), shared));
    }
    return table;
}

CSVDataObject* CSVTable::GetDataObject(const std::string& key) {
    return const_cast<CSVDataObject*>(std::as_const(*this).GetDataObject(key));
}

const CSVDataObject* CSVTable::GetDataObject(const std::string& key) const {
    const auto it = _dataObjDic.find(key);
    if (it == _dataObjDic.end()) {
        engine::Log::Error("The table not include data of this key.{}", key);
        return nullptr;
    }
    // The pointer refers into the row vector, so fetch it again after adding or deleting rows,
    // which can move them.
    return &_rows[it->second];
}

// The checks come before any change, so a refused row leaves the table as it was.
bool CSVTable::AddDataObject(const std::string& key, CSVDataObject row) {
    if (key != row.ID()) {
        engine::Log::Error("所设对象的主键值与给定主键值不同！设置失败！");
        return false;
    }
    // Rows read from text share the table's header, so the signatures match without a look.
    if (row.SharedKeys() != _atrributeKeys && row.GetFormat() != GetFormat()) {
        engine::Log::Error("所设对象的的签名与表的签名不同！设置失败！");
        return false;
    }
    if (_dataObjDic.contains(key)) {
        engine::Log::Error("表中已经存在主键为 '{}' 的对象！设置失败！", key);
        return false;
    }
    // The text form has no quoting: such a cell would come back as other cells or rows.
    const bool breaks =
        csv_text::BreaksCell(key) || std::any_of(row.begin(), row.end(), [](const auto& attribute) {
            return csv_text::BreaksCell(attribute.second);
        });
    if (breaks) {
        engine::Log::Error("The row '{}' holds a comma or a line break and cannot be saved.", key);
        return false;
    }
    // The size before the push is the new row's index, so this must come first.
    _dataObjDic.emplace(key, _rows.size());
    _rows.push_back(std::move(row));
    return true;
}

bool CSVTable::DeleteDataObject(const std::string& key) {
    const auto it = _dataObjDic.find(key);
    if (it == _dataObjDic.end()) {
        engine::Log::Error("The table not include the key.");
        return false;
    }
    // Copied out because the map entry is erased before the loop below uses the index.
    const std::size_t index = it->second;
    _rows.erase(_rows.begin() + static_cast<std::ptrdiff_t>(index));
    _dataObjDic.erase(it);
    // Rows behind the gap have moved up by one: with A, B, C at 0, 1, 2, deleting B leaves A at 0
    // and lowers C to 1.
    for (auto& [rowKey, rowIndex] : _dataObjDic)
        if (rowIndex > index) --rowIndex;
    return true;
}

void CSVTable::DeleteAllDataObject() {
    _rows.clear();
    _dataObjDic.clear();
}

std::string CSVTable::GetContent() const {
    std::string content;
    for (std::size_t j = 0; j < _atrributeKeys->size(); ++j) {
        if (j > 0) content += ',';
        content += csv_text::Trim((*_atrributeKeys)[j]);
    }
    if (_rows.empty()) {
        engine::Log::Warn(
            "The table is empty, fuction named 'GetContent()' will just retrun key's list.");
        return content;
    }
    for (const CSVDataObject& row : _rows) {
        // Putting the break before the row leaves none at the end, where CreateTable would read it
        // as one more line.
        content += '\n';
        content += csv_text::Trim(row.ID());
        for (const auto& [key, value] : row) {
            // Values go out in the row's own order, without a look at their keys.
            content += ',';
            content += csv_text::Trim(value);
        }
    }
    return content;
}

std::string CSVTable::GetFormat() const {
    // Uses the header untrimmed, so " name" and "name" give different signatures.
    return CSVFormatOf(*_atrributeKeys);
}

std::string CSVTable::ToString() const {
    std::string text;
    for (const CSVDataObject& row : _rows) {
        text += row.ToString();
        text += '\n';
    }
    return text;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Reads the save archive's text layout: groups separated by "_", items inside a group by "-".
/// Items past the end of a group or of the text read as missing; extra items are ignored.
class ArchiveReader {
  public:
    /// Splits `text` into groups and items (the views point into `text`).
    explicit ArchiveReader(std::string_view text);

    /// The raw item, or nothing when the text has no such group or item.
    std::optional<std::string_view> Text(std::size_t group, std::size_t item) const;
    /// "True" or "False" in any letter case, surrounding white space allowed.
    std::optional<bool> Bool(std::size_t group, std::size_t item) const;
    /// A decimal integer that fits 32 bits, optional sign, surrounding white space allowed.
    std::optional<int> Int(std::size_t group, std::size_t item) const;

  private:
    std::vector<std::vector<std::string_view>> groups_;
};

/// Writes the save archive's text layout, group by group.
class ArchiveWriter {
  public:
    /// Starts the next group (the first item needs none).
    void NextGroup();
    /// Appends "True" or "False".
    void Add(bool value);
    /// Appends a plain decimal integer (negative values as 0).
    void Add(int value);
    /// Appends a text item; separator characters in it are written as ":" to keep the layout.
    void Add(std::string_view value);
    /// The archive text so far.
    const std::string& Text() const { return text_; }

  private:
    void Separate();
    std::string text_;
    bool groupEmpty_ = true;
};

/// The group and item separators of the archive.
inline constexpr char kArchiveGroupSeparator = '_';
inline constexpr char kArchiveItemSeparator = '-';

/*
 * Pins how CSV text becomes a table, how rows are added, changed and removed, and which text is
 * written back. Most tests build a table with CreateTable, act on it and compare GetContent() with
 * exact text. Refusals show up as null or false plus a log line, so a LogCapture is opened before
 * the step whose messages matter. Keys are compared trimmed, while the table's signature uses the
 * header as it was read; several tests rest on that difference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/csv_table.h"
#include "platform/engine/log.h"

namespace {

using Attributes = std::vector<CSVDataObject::Attribute>;

// Lists the keys in iteration order, so a comparison checks row order as well as which rows were
// kept. A row with an empty key shows up as an empty string.
std::vector<std::string> Keys(const CSVTable& table) {
    std::vector<std::string> keys;
    for (const CSVDataObject& row : table) keys.push_back(row.ID());
    return keys;
}

TEST(CSVTable, EmptyTextIsRefusedAndAHeaderAloneIsATableWithoutRows) {
    for (const char* text : {"", "\r"}) {
        engine::LogCapture log;
        EXPECT_EQ(CSVTable::CreateTable("T", text), nullptr) << text;
        EXPECT_TRUE(log.Contains("The csv file is not csv table format.")) << text;
    }
    // What an empty table writes reads back as the same empty table.
    for (const char* text : {"id,name", "id,name\r"}) {
        // This capture covers both parses and the writes between them. Writing a table without
        // rows does log a line, but not at error level, so the count still has to be zero.
        engine::LogCapture log;
        auto table = CSVTable::CreateTable("T", text);
        ASSERT_NE(table, nullptr) << text;
        EXPECT_EQ(table->size(), 0u);
        EXPECT_EQ(table->AtrributeKeys(), (std::vector<std::string>{"id", "name"}));
        auto again = CSVTable::CreateTable("T", table->GetContent());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetContent(), "id,name");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << text;
    }
}

// Rows read from text share their table's header rather than each holding a copy of it.
TEST(CSVTable, WideTableRowsShareOneHeader) {
    // The header has 20000 keys and there are 2000 rows, so a copy for each row would mean 40
    // million strings.
    std::string text = "id";
    for (int j = 1; j < 20000; ++j) text += ",c" + std::to_string(j);
    // Odd rows get two cells after the key and even rows none. Row 1 reads "1,x,y", which puts y
    // under c2.
    for (int i = 0; i < 2000; ++i) text += "\n" + std::to_string(i) + (i % 2 ? ",x,y" : "");
    engine::LogCapture log;
    auto table = CSVTable::CreateTable("T", text);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 2000u);
    // Compares addresses, not contents: equal copies of the header would fail here.
    for (const CSVDataObject& row : *table) ASSERT_EQ(&row.AllKeys(), &table->AtrributeKeys());
    EXPECT_EQ(table->GetDataObject("1")->GetValue("c2"), "y");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(CSVTable, TrailingLineBreaksGiveAnEmptyKeyThenADuplicate) {
    {
        engine::LogCapture log;
        // The final line break leaves an empty third line, which becomes a row with an empty key.
        auto table = CSVTable::CreateTable("T", "id,name\n1,a\n");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Keys(*table), (std::vector<std::string>{"1", ""}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    engine::LogCapture log;
    // Here two empty lines follow row 1 once the carriage returns are dropped. The first takes the
    // empty key, and the second is refused as its duplicate, hence exactly one message.
    auto table = CSVTable::CreateTable("T", "id,name\r\n1,a\r\n\r\n");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Keys(*table), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"表中已经存在主键为 '' 的对象！设置失败！"}));
}

TEST(CSVTable, DuplicateKeyKeepsTheFirstRow) {
    engine::LogCapture log;
    // The key " 1 " is trimmed to "1" before the lookup, so the second row collides with the first
    // and its value b is dropped.
    auto table = CSVTable::CreateTable("T", "id,name\n1,a\n 1 ,b\n2,c");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Keys(*table), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(table->GetDataObject("1")->GetValue("name"), "a");
    EXPECT_TRUE(log.Contains("表中已经存在主键为 '1' 的对象！设置失败！"));
}

TEST(CSVTable, RowsStoreTrimmedKeysButTheSignatureKeepsTheHeaderAsRead) {
    auto table = CSVTable::CreateTable("T", "id , name ,\u3000age\n 1 ,\ta , 3 ");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->AtrributeKeys(), (std::vector<std::string>{"id ", " name ", "\u3000age"}));
    // The signature is each header key as read, followed by a dash, with spaces kept.
    EXPECT_EQ(table->GetFormat(), "id - name -\u3000age-");
    const CSVDataObject* row = table->GetDataObject("1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetValue("name"), "a");
    EXPECT_EQ(row->GetValue("age"), "3");
    EXPECT_EQ(row->GetFormat(), table->GetFormat());

    engine::LogCapture log;
    // This row's signature is "id-name-age-", without the spaces in the table's own, so it is
    // refused although its trimmed keys are the same.
    CSVDataObject trimmed("2", Attributes{{"name", "b"}, {"age", "4"}}, {"id", "name", "age"});
    EXPECT_FALSE(table->AddDataObject("2", trimmed));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"所设对象的的签名与表的签名不同！设置失败！"}));
    EXPECT_EQ(table->size(), 1u);
}

TEST(CSVTable, AddChecksRunInOrderAndChangeNothingOnFailure) {
    auto table = CSVTable::CreateTable("T", "id,name\n1,a");
    const std::vector<std::string> header{"id", "name"};
    struct Case {
        std::string key;
        CSVDataObject row;
        std::string message;
    };
    // Each row after the first passes the checks that the rows before it failed. The second has a
    // matching key but the wrong signature, the third the right signature but a key in use, and
    // the fourth only a value with a comma. Reordering the checks in AddDataObject can change
    // which message is logged.
    const std::vector<Case> cases{
        // A wrong key and a wrong signature: the key is reported, not the signature.
        {"9", CSVDataObject("2", Attributes{{"x", "b"}}, {"id", "x"}),
         "所设对象的主键值与给定主键值不同！设置失败！"},
        {"2", CSVDataObject("2", Attributes{{"x", "b"}}, {"id", "x"}),
         "所设对象的的签名与表的签名不同！设置失败！"},
        {"1", CSVDataObject("1", Attributes{{"name", "b"}}, header),
         "表中已经存在主键为 '1' 的对象！设置失败！"},
        {"2", CSVDataObject("2", Attributes{{"name", "b,c"}}, header),
         "The row '2' holds a comma or a line break and cannot be saved."},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(table->AddDataObject(c.key, c.row));
        // Comparing the whole log proves that the first failed check ends the call, with no second
        // message.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
        EXPECT_EQ(table->GetContent(), "id,name\n1,a");
    }
    // Key 2 was refused twice above and must still be free.
    EXPECT_TRUE(table->AddDataObject("2", CSVDataObject("2", Attributes{{"name", "b"}}, header)));
    EXPECT_EQ(table->GetContent(), "id,name\n1,a\n2,b");
}

TEST(CSVTable, MalformedLinesAndHeadersAreRefused) {
    {
        engine::LogCapture log;
        auto table = CSVTable::CreateTable("T", "id,name\n1,a,extra\n2,b");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Keys(*table), std::vector<std::string>{"2"});
        EXPECT_TRUE(log.Contains("The line 2 has more cells than the header; it is skipped."));
    }
    engine::LogCapture log;
    // The keys "name" and " name" are equal once trimmed. A repeated key refuses the whole table,
    // unlike a bad row, which is skipped.
    EXPECT_EQ(CSVTable::CreateTable("T", "id,name, name\n1,a,b"), nullptr);
    EXPECT_TRUE(log.Contains("The csv header repeats the key 'name'."));
}

TEST(CSVTable, MissingRowsAndCellsAreLoggedErrors) {
    auto table = CSVTable::CreateTable("T", "id,name,age\n1,a");
    engine::LogCapture log;
    EXPECT_EQ(table->GetDataObject("7"), nullptr);
    EXPECT_FALSE(table->DeleteDataObject("7"));
    // The reference points into the table, so the SetKey below shows up in the table's
    // GetContent().
    CSVDataObject& row = *table->GetDataObject("1");
    EXPECT_EQ(row.GetValue("age"), "");  // a short row has fewer attributes
    // The header has age, but this row's line ended before it. SetKey changes only attributes the
    // row holds and does not add the missing one.
    EXPECT_FALSE(row.SetKey("age", "3"));
    EXPECT_FALSE(row.SetKey("name", "x\ny"));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "The table not include data of this key.7",
                  "The table not include the key.",
                  "The data not include value of this key.",
                  "The data not include the key.",
                  "The value of 'name' holds a comma or a line break and cannot be saved.",
              }));
    EXPECT_TRUE(row.SetKey("name", "b"));
    // The short row is written short, with no comma for the missing age.
    EXPECT_EQ(table->GetContent(), "id,name,age\n1,b");
}

TEST(CSVTable, TextFormsAndDeletion) {
    auto table = CSVTable::CreateTable("T", "id,name,age\n1,a,3\n2,b,4\n3,c,5");
    // The text form leaves out the key column and ends each attribute with a full stop and two
    // spaces.
    EXPECT_EQ(table->GetDataObject("1")->ToString(), "name: a.  age: 3.  ");
    EXPECT_TRUE(table->DeleteDataObject("2"));
    EXPECT_EQ(table->ToString(), "name: a.  age: 3.  \nname: c.  age: 5.  \n");
    // Row 3 moved up when row 2 was deleted, and a lookup by key must still reach it.
    EXPECT_EQ(table->GetDataObject("3")->GetValue("name"), "c");

    table->DeleteAllDataObject();
    engine::LogCapture log;
    EXPECT_EQ(table->GetContent(), "id,name,age");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "The table is empty, fuction named 'GetContent()' will just retrun "
                               "key's list."});
}

TEST(CSVTable, RoundTripDropsOnlySpaceCarriageReturnsAndDuplicates) {
    // Row 2 lacks an age and stays short, the second row with key 1 is dropped, and the blank name
    // in row 3 becomes an empty cell, giving "3,,5".
    const std::string text = " id ,名字 ,年龄\r\n1, 张三 ,30\r\n2,李四\n1,dup,0\n3 , , 5";
    auto table = CSVTable::CreateTable("T", text);
    ASSERT_NE(table, nullptr);
    const std::string content = table->GetContent();
    EXPECT_EQ(content, "id,名字,年龄\n1,张三,30\n2,李四\n3,,5");
    auto again = CSVTable::CreateTable("T", content);
    ASSERT_NE(again, nullptr);
    // Written text is already in its final form, so a second pass must change nothing.
    EXPECT_EQ(again->GetContent(), content);
}

// Outside text of any shape: never a crash, and what is written reads back the same.
TEST(CSVTable, ArbitraryTextNeverBreaksTheRoundTrip) {
    // The comma is listed twice so that it is drawn more often. The last piece is built by length
    // because a "\0" literal would convert to an empty string.
    const std::vector<std::string> pieces{"a", "b",  ",",      ",",  "\n",   "\r",
                                          " ", "\t", "\u3000", "键", "\xff", std::string(1, '\0')};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // A text has 0 to 23 pieces, so the empty text is tried too.
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
        engine::LogCapture log;
        auto table = CSVTable::CreateTable("T", text);
        // Refusing a text is a valid outcome; only accepted ones have to survive the round trip.
        if (!table) continue;
        const std::string content = table->GetContent();
        auto again = CSVTable::CreateTable("T", content);
        if (table->size() == 0) continue;  // a header alone is one line: not a table
        ASSERT_NE(again, nullptr) << testing::PrintToString(text);
        EXPECT_EQ(again->GetContent(), content) << testing::PrintToString(text);
    }
}

}  // namespace

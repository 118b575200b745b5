/*
 * Checks the text and byte formats through their public calls, with literal input and the exact
 * output or error expected. Prize and Pass serve the TypedJson test, and their DESCRIBE blocks
 * supply the names and the order that its expected JSON shows. The tests share no objects; the
 * last one does its work in a child process, because it has to end that process.
 */
#include "runtime/OrderedMap.h"
#include "runtime/formats/Csv.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/formats/Uri.h"
#include "runtime/formats/Xml.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/DateTime.h"

#include <gmock/gmock.h>
#include <thread>

namespace {
enum class Tier { Free, Gold };

struct Prize {
    // Not zero, so that a Prize read without a Count shows whether the default was kept.
    int Count = 1;
    float Odds = 0;
};

struct Pass : Object {
    Tier Level = Tier::Free;
    OptionalText Title;
    DateTime Ends;
    OrderedMap<int, std::vector<Prize>> Prizes;
    Ptr<Pass> Next;

    bool IsPaid() const { return Level != Tier::Free; }
};
}

DESCRIBE(Prize)
{
    FIELDS(Count, Odds);
}

DESCRIBE(Pass)
{
    FIELDS(Level, Title, Ends, Prizes, Next);
    // An accessor is written but not read back: the input's false for IsPaid is passed over, and
    // the output says true because Level 1 is not Free.
    Accessor("IsPaid", &Type::IsPaid);
}

TEST(Json, KeepsKindsAndOrder)
{
    // The number is 2^53 + 1, which a double cannot hold, so it survives the round trip only as an
    // integer.
    const std::string text = R"({"z":9007199254740993,"a":["1",1.5,true,null,{}],"q":"é\"\n"})";
    const Json json = Json::Parse(text);
    EXPECT_EQ(json.Serialize(), text);
    EXPECT_EQ(json["a"], Json::List({"1", 1.5, true, nullptr, Json::Table()}));
    EXPECT_FALSE(json["z"].AsText());
    EXPECT_EQ(json["a"].At(2).ToString(), "True");
    EXPECT_EQ(Json::Parse("1.0e15").ToString(), "1000000000000000");
    EXPECT_TRUE(json["missing"]["deeper"].IsNull());
    EXPECT_THROW(json["a"].At(0).AsInt(), CastError);
    EXPECT_EQ(Json::Table({{"a", 0.1f}, {"b", Json::List()}}).Serialize(Json::Layout::Indented),
              "{\n  \"a\": 0.1,\n  \"b\": []\n}");
    for (const std::string& bad :
         {std::string(), std::string("{\"a\":}"), std::string("1 2"), std::string(100'000, '[')})
        EXPECT_FALSE(Json::TryParse(bad));
}

TEST(TypedJson, FollowsTheDescriptions)
{
    // Here "level" fills Level despite its case, the unknown name is passed over, and the keys 7
    // and 2 keep the order they were read in.
    const auto pass = TypedJson::Deserialize<Ptr<Pass>>(
        R"({"level":1,"Unknown":3,"IsPaid":false,"Prizes":{"7":[{"Odds":0.1}],"2":[]},"Next":{"Title":"","Ends":"2024-03-09T14:05:00"}})");
    EXPECT_EQ(
        TypedJson::Serialize(pass),
        R"({"Level":1,"Title":null,"Ends":"0001-01-01T00:00:00","Prizes":{"7":[{"Count":1,"Odds":0.1}],"2":[]},)"
        R"("Next":{"Level":0,"Title":"","Ends":"2024-03-09T14:05:00","Prizes":{},"Next":null,"IsPaid":false},"IsPaid":true})");
    EXPECT_THROW(TypedJson::Deserialize<Prize>(R"({"Count":[]})"), CastError);
}

TEST(Csv, TellsAbsentFromEmpty)
{
    CsvReader sheet("\xef\xbb\xbfid,\"a \"\"b\"\"\",c\r\n7,  x ,\"\",surplus\r\n\r\n, \"two,\nlines\",  \nbad");
    ASSERT_TRUE(sheet.Next());
    EXPECT_EQ(sheet.Integer("id"), 7);
    EXPECT_EQ(sheet.Text("a \"b\""), "x ");
    EXPECT_EQ(sheet.Text("c"), "");
    EXPECT_FALSE(sheet.Text("unknown"));
    ASSERT_TRUE(sheet.Next());
    EXPECT_EQ(sheet.Line(), 4);
    // A blank cell without quotes is absent, whereas the quoted empty cell in the row before gave
    // an empty text.
    EXPECT_THAT(sheet.Cells(), testing::ElementsAre(OptionalText(), "two,\nlines", OptionalText()));
    EXPECT_EQ(sheet.Integer("id"), 0);
    ASSERT_TRUE(sheet.Next());
    EXPECT_THROW(sheet.Integer("id"), FormatError);
    EXPECT_FALSE(sheet.Next());

    // A cell loses the blanks before it, on its own line and on those before it, and keeps those after it.
    CsvReader indented("id,name\r\n  \r\n  4, Ann \n");
    ASSERT_TRUE(indented.Next());
    EXPECT_EQ(std::tuple(indented.Line(), *indented.Text("id"), indented.Integer("id"), *indented.Text("name")),
              std::tuple(3, std::string("4"), 4, std::string("Ann ")));

    // A row of nothing but a vertical tab is still a row, on the line where it stands.
    CsvReader blanks("id\n\n\v\n3\n");
    for (const int line : {3, 4}) {
        ASSERT_TRUE(blanks.Next());
        EXPECT_EQ(blanks.Line(), line);
    }
}

TEST(Xml, KnowsItsLines)
{
    const auto root = XmlElement::Parse("<a>\n<!-- c -->\n<b id='x &amp; y'>\n<b>text</b></b></a>");
    EXPECT_EQ(root.Child("b")->Line, 3);
    const auto copy = XmlElement::Parse(root.Serialize());
    EXPECT_EQ(copy.Child("b")->FindAttribute("id"), "x & y");
    EXPECT_EQ(copy.Descendants("b").at(1)->Text, "text");
    EXPECT_THAT([] { XmlElement::Parse("<a>\n<b></a>", "view.xml"); },
                testing::ThrowsMessage<FormatError>(testing::StartsWith("view.xml:2:")));
}

TEST(Encodings, MatchKnownValues)
{
    MemoryStream stream(ToBytes("abc"));
    EXPECT_EQ(Hex::Encode(Digest::Md5(stream)), "900150983cd24fb0d6963f7d28e17f72");
    MemoryStream again(ToBytes("abc"));
    EXPECT_EQ(Hex::Encode(Digest::Md5(again, 2)), "900150983cd24fb0d6963f7d28e17f72") << "read two bytes at a time";
    EXPECT_EQ(Base64::Encode(Digest::Sha256(AsBytes("abc"))), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(Hex::Encode(Digest::SlowSha256("password", AsBytes("salt"), 4096)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_EQ(Base64::Decode("YQ\n=="), Hex::Decode("61"));
    for (const char* bad : {"YQ=", "Y=Q=", "Y!=="})
        EXPECT_THROW(Base64::Decode(bad), FormatError) << bad;
    EXPECT_EQ(PercentEncoding::Encode("a é~/"), "a%20%C3%A9~%2F");
    // A plus stays a plus, either case of hex digit is read, and a broken escape stays as it is.
    EXPECT_EQ(PercentEncoding::Decode("a+%c3%A9%zz%4"), "a+é%zz%4");
}

TEST(Encodings, SecureRandomTextKeepsToItsAlphabet)
{
    const std::string first = Digest::SecureRandomText("ab", 64);
    EXPECT_EQ(first.size(), 64U);
    EXPECT_EQ(first.find_first_not_of("ab"), std::string::npos);
    // If the draws are even, 64 of them miss a given letter once in 2^64 runs, so chance does not
    // upset these checks.
    EXPECT_NE(first.find('a'), std::string::npos);
    EXPECT_NE(first.find('b'), std::string::npos);
    EXPECT_NE(Digest::SecureRandomText("ab", 64), first);
}

TEST(Uri, SplitsAndEscapes)
{
    // Scheme and host come out in lower case, the default port and the fragment are left out of
    // the text, and the line break is escaped rather than kept raw.
    const Uri uri("HTTP://Example.org/a b/c\r\n?x=1 2#top");
    EXPECT_EQ(uri.Port(), 80);
    EXPECT_EQ(uri.ToString(), "http://example.org/a%20b/c%0D%0A?x=1%202");
    EXPECT_EQ(Uri("https://[::1]:8443/a/b").Resolve("c?d").ToString(), "https://[::1]:8443/a/c?d");
    for (const char* bad : {"/a/b", "http://", "http://a:70000", "http://a b/"})
        EXPECT_THROW(Uri{bad}, FormatError) << bad;
}

// A request that is still under way when the game quits reads its address while the exit runs.
TEST(UriDeathTest, AddressesParseWhileTheProcessExits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread([] {
                // The detached thread never stops, so it is still parsing while std::exit destroys
                // the static objects; a parser that leaned on one of them could crash and spoil
                // the exit code.
                for (;;)
                    EXPECT_TRUE(Uri::TryParse("http://127.0.0.1:8080/a?b=1"));
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

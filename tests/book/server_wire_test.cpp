// What goes between the desk and a server: encryption, certificates, passwords, rights.

#ifndef _WIN32

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "book/database/connection_string.h"
#include "host/calls.h"
#include "support/matchers.h"
#include "support/relay.h"
#include "support/temp_folder.h"
#include "support/test_book.h"

namespace desk::book {
namespace {

using testing::AllOf;
using testing::Not;

constexpr const char* kSecret = "p9w;x y'z";

std::string Replaced(std::string text, const std::string& word, const std::string& by) {
  const std::size_t at = text.find(word);
  return at == std::string::npos ? text : text.replace(at, word.size(), by);
}

std::string ValueIn(const std::string& place, const std::string& key, const char* end = ";") {
  const std::size_t start = place.find(key) + key.size();
  return place.substr(start, place.find_first_of(end, start) - start);
}

/// On a server with a certificate for 127.0.0.1, the certificate that has signed it and a strange
/// one in its folder, and a group of users who need passwords (scripts/lib/server.sh).
class ServerWire : public testing::Test {
 protected:
  void SetUp() override {
    if (tavrix::test::ServerPlace().empty()) GTEST_SKIP() << "TAVRIX_ODBC names no server";
    plain_ = tavrix::test::NewServerPlace();
    place_ = Replaced(plain_, "SSLmode=disable;", "");
    schema_ = ValueIn(place_, "search_path to ", "}");
    role_ = "user_of_" + schema_;
    owner_ =
        std::make_unique<Book>(Book::Create(plain_, {.accounts = tavrix::test::FewAccounts()}));
  }
  void TearDown() override {
    for (const std::string& sql : undo_) tavrix::test::Run(*owner_, sql);
  }
  /// A user with a password who may do in the book what `rights` says.
  void MakeRole(const std::string& rights) {
    tavrix::test::Run(*owner_,
                      "do $$begin create role password_users; exception when duplicate_object or "
                      "unique_violation "
                      "then null; end$$");
    tavrix::test::Run(
        *owner_, "create role " + role_ + " login in role password_users password 'p9w;x y''z'");
    undo_ = {"drop owned by " + role_, "drop role " + role_};
    tavrix::test::Run(*owner_, "grant usage on schema " + schema_ + " to " + role_);
    tavrix::test::Run(*owner_,
                      "grant " + rights + " on all tables in schema " + schema_ + " to " + role_);
  }
  [[nodiscard]] std::string RolePlace(const std::string& password = "p9w;x y'z") const {
    return place_ + "Uid=" + role_ + ";Pwd={" + password + "};";
  }
  /// Why a place cannot be opened; it must not show a secret.
  static std::string WhyNot(const std::string& place) {
    try {
      (void)Book::Open(place);
      return {};
    } catch (const DatabaseError& error) {
      EXPECT_THAT(error.what(), AllOf(Not(HasSubstr("p9w")), Not(HasSubstr("y'z"))));
      return error.what();
    }
  }
  static Wire WireTo(const std::string& place) {
    return Book::Open(place).GetSession().Own().Encryption();
  }
  [[nodiscard]] std::string Saved(const std::string& name) const {
    const std::string file = folder_.File(name);
    std::ofstream(file) << Scalar(*owner_, "select pg_read_file('" + name + "')");
    return file;
  }
  tavrix::test::TempFolder folder_;
  std::string plain_;
  std::string place_;
  std::string schema_;
  std::string role_;
  std::unique_ptr<Book> owner_;
  std::vector<std::string> undo_;
};

TEST_F(ServerWire, IsEncryptedUnlessItIsForbidden) {
  EXPECT_EQ(WireTo(plain_), Wire::kLocal);
  EXPECT_EQ(WireTo(place_), Wire::kEncrypted);
  EXPECT_EQ(WireTo(place_ + "SSLmode=require;"), Wire::kEncrypted);
  EXPECT_EQ(WireTo(place_ + "pqopt={sslmode=disable}"), Wire::kLocal);
  // Who sits between the two can read nothing.
  for (const bool encrypted : {true, false}) {
    tavrix::test::Relay relay(encrypted ? place_ : plain_);
    const Book book = Book::Open({.path = relay.Place(), .time_limit = std::chrono::seconds(1)});
    relay.FallSilentAt("ccode_name", true);
    if (encrypted) {
      EXPECT_EQ(Scalar(book, "select ccode_name from gl_code where ccode='1001'"), "库存现金");
    } else {
      EXPECT_THROW(tavrix::test::Run(book, "select ccode_name from gl_code"), DatabaseError);
    }
  }
}

TEST_F(ServerWire, OnceEncryptedNothingIsSentAgainWithout) {
  tavrix::test::Relay relay(place_);
  const Book book = Book::Open(relay.Place());
  relay.RefuseEncryption();
  EXPECT_EQ(WireTo(relay.Place()), Wire::kLocal) << "it was only asked for";
  const std::string change = "update gl_code set chelp='x' where i_id=1";
  EXPECT_EQ(host::ExecuteSql(*book.System(), change), "");
  EXPECT_THROW(tavrix::test::Run(book, "select pg_terminate_backend(pg_backend_pid())"),
               DatabaseError);
  for (int i = 0; i < 2; ++i) {
    EXPECT_THAT(host::ExecuteSql(*book.System(), change), HasSubstr("没有加密，因此没有重新连接"));
  }
}

TEST_F(ServerWire, WordsForEncryptionThatDoNotExistAreRefused) {
  for (const char* more :
       {"SSLmode=requird", "SSLmode=", "SSLmode=Require", "CA=verify", "pqopt={sslmode=on}",
        "SSLmode=require;SSLmode=x", "SSLmode=verify_full"}) {
    EXPECT_THAT(WhyNot(place_ + more), HasSubstr("SSLmode 的值")) << more;
  }
  EXPECT_THAT(WhyNot("postgresql://a:p9w@127.0.0.1/x?sslmode=full"), HasSubstr("SSLmode 的值"));
}

TEST_F(ServerWire, ACertificateIsCheckedWhereThatIsAskedFor) {
  const auto with = [&](const std::string& root) {
    return place_ + "SSLmode=verify-full;pqopt={sslrootcert=" + root + "};";
  };
  const std::string root = with(Saved("root.crt"));
  EXPECT_EQ(WireTo(root), Wire::kEncrypted);
  EXPECT_THAT(WhyNot(with(Saved("stranger.crt"))), HasSubstr("不信任数据库服务器的证书"));
  EXPECT_THAT(WhyNot(with(folder_.File("none.crt"))), HasSubstr("根证书"));
  const std::string by_name = Replaced(root, "Server=127.0.0.1", "Server=localhost");
  EXPECT_THAT(WhyNot(by_name), HasSubstr("证书是给别的服务器的"));
  EXPECT_EQ(WhyNot(Replaced(by_name, "verify-full", "verify-ca")), "");
}

TEST_F(ServerWire, WhoIsNotLetInReadsWhy) {
  MakeRole("select,insert,update,delete");
  EXPECT_EQ(WhyNot(RolePlace()), "");
  EXPECT_THAT(WhyNot(RolePlace("p9w")), HasSubstr("用户名或密码不正确"));
  EXPECT_THAT(WhyNot(place_ + "Uid=" + role_ + ";Pwd=p9w;x y'z"), HasSubstr("用户名或密码"));
  EXPECT_THAT(WhyNot(place_ + "Uid=" + role_ + ";"), HasSubstr("要求密码"));
  EXPECT_THAT(WhyNot(place_ + "Uid=nobody_here;Pwd={p9w};"), HasSubstr("没有这个数据库用户"));
  EXPECT_THAT(WhyNot(Replaced(RolePlace(), "Database=postgres", "Database=none")),
              HasSubstr("没有这个数据库"));
  tavrix::test::Run(*owner_, "alter role " + role_ + " nologin");
  EXPECT_THAT(WhyNot(RolePlace()), HasSubstr("不允许这个用户连接"));
}

TEST_F(ServerWire, ARoleThatMayOnlyReadOpensTheBookForReading) {
  MakeRole("select");
  const auto text_of_change = [&] {
    const Book book = Book::Open(RolePlace());
    EXPECT_TRUE(book.ReadOnly());
    EXPECT_EQ(Scalar(book, "select count(*) from gl_code"), "8");
    EXPECT_NE(book.System()->NewIdentifier("gl_code", "i_id").error, "");
    return host::ExecuteSql(*book.System(), "delete from gl_code");
  };
  EXPECT_THAT(text_of_change(), HasSubstr("数据库用户没有修改账簿的权限"));
  tavrix::test::Run(
      *owner_, "grant insert,update,delete on all tables in schema " + schema_ + " to " + role_);
  EXPECT_FALSE(Book::Open(RolePlace()).ReadOnly());
  tavrix::test::Run(*owner_, "alter role " + role_ + " set default_transaction_read_only=on");
  EXPECT_THAT(text_of_change(), HasSubstr("只准读取"));
}

TEST_F(ServerWire, ADatabaseThatKnowsNoCharactersIsRefused) {
  const std::string name = "ascii_" + schema_;
  tavrix::test::Run(*owner_,
                    "create database " + name +
                        " encoding 'SQL_ASCII' template template0 lc_collate 'C' lc_ctype 'C'");
  undo_ = {"drop database " + name + " with (force)"};
  const std::string place = Replaced(place_, "Database=postgres", "Database=" + name);
  EXPECT_THAT(WhyNot(place), HasSubstr("SQL_ASCII"));
}

TEST_F(ServerWire, TheServersOwnConnectionStringsAreUnderstood) {
  MakeRole("select");
  const std::string port = ValueIn(place_, "Port=");
  const std::string options = "-csearch_path=" + schema_;
  for (const std::string& place :
       {"host=127.0.0.1 port=" + port + " dbname=postgres user=" + role_ +
            " password = 'p9w;x y\\'z' options='" + options + "'",
        "postgresql://" + role_ + ":p9w%3Bx%20y'z@127.0.0.1:" + port +
            "/postgres?options=" + options + "&application_name=desk"}) {
    SCOPED_TRACE(ShownPlace(place));
    ASSERT_TRUE(IsConnectionString(place));
    EXPECT_EQ(ShownPlace(place).find("p9w"), std::string::npos);
    EXPECT_EQ(ShortPlace(place), "postgres（127.0.0.1）");
    EXPECT_EQ(WireTo(place), Wire::kEncrypted);
    EXPECT_EQ(Scalar(Book::Open(place), "select count(*) from gl_code"), "8");
    EXPECT_THAT(WhyNot(Replaced(place, "127.0.0.1", "127.0.0.9")), HasSubstr("不能连接"));
    EXPECT_THAT(WhyNot(Replaced(place, "p9w", "p9w9")), HasSubstr("用户名或密码不正确"));
  }
  for (const char* broken : {"host=a password='p9w", "host=a password=p9w port",
                             "postgresql://a:p9w@[::1/x", "postgresql://a:p9w%x@b/c"}) {
    EXPECT_THAT(WhyNot(broken), HasSubstr("写法不正确")) << broken;
  }
}

}  // namespace
}  // namespace desk::book

#endif

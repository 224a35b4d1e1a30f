// What an account file may hold: a database, or the address of a server; and where it may lie.
#include "core/account_place.h"

#include "core/console_copy.h"
#include "harness/files.h"
#include "harness/qt_printers.h"
#include "platform/network_share.h"

#include <QDir>
#include <QTemporaryDir>

namespace jxc::account_place_test {

class AccountPlace : public ::testing::Test {
 protected:
  ~AccountPlace() override { setFileSystemProbe({}); }

  const QString& holding(const QByteArray& content) {
    test::writeBytes(file_, content);
    return file_;
  }
  QString refusalOf(const QString& place) {
    try {
      openAccountPlace(place);
    } catch (const DbError& error) {
      return QString::fromUtf8(error.what());
    }
    return {};
  }

  QTemporaryDir folder_;
  const QString file_ = folder_.filePath(u"jxc.mdb"_qs);
};

TEST_F(AccountPlace, AnAddressStandsAloneInItsFileButForBlanksAndRemarks) {
  const QString url = u"postgresql://shop@server/jxc"_qs;
  EXPECT_EQ(addressIn(holding("postgresql://shop@server/jxc")), url);
  EXPECT_EQ(addressIn(holding("\xEF\xBB\xBF  postgresql://shop@server/jxc \t\r\n\r\n")), url);
  EXPECT_EQ(addressIn(holding("# 三店共用，2021-05-03 搬到服务器\r\n\r\npostgresql://shop@server/jxc\r\n# 完\r\n")),
            url);
  EXPECT_EQ(addressIn(holding("service = shop\n")), "service = shop");
  EXPECT_EQ(addressIn(holding("host=server dbname=jxc user=shop")), "host=server dbname=jxc user=shop");

  for (const char* other : {"", "# 只有注释\n", "hello", "user=shop", "mysql://shop@server/jxc",
                            "postgresql://shop@server/jxc\npostgresql://shop@other/jxc\n"})
    EXPECT_EQ(addressIn(holding(other)), "") << other;
  EXPECT_EQ(addressIn(holding(QByteArray("dbname=jxc\0", 11))), "");
  EXPECT_EQ(addressIn(holding("dbname=" + QByteArray(3000, 'x'))), "");
  EXPECT_EQ(addressIn(folder_.filePath(u"nothing"_qs)), "");
}

TEST_F(AccountPlace, PasswordsAndAddressesThatNobodyCanReadAreRefusedBeforeAnybodyIsAsked) {
  for (const char* secret :
       {"postgresql://shop:geheim@127.0.0.1:1/jxc", "postgresql://shop@127.0.0.1:1/jxc?password=geheim",
        "host=127.0.0.1 port=1 dbname=jxc password = 'geheim'"}) {
    const QString told = refusalOf(holding(secret));
    EXPECT_TRUE(told.contains(u".pgpass"_qs)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"geheim"_qs)) << "nor is it told to whoever stands by";
    EXPECT_EQ(refusalOf(QString::fromLatin1(secret)), told);
  }
  for (const char* bad : {"postgresql://shop@[::1/jxc", "host=server dbname=jxc colour=red", "dbname='jxc"})
    EXPECT_TRUE(refusalOf(holding(bad)).contains(u"连接地址有错"_qs)) << bad;
  // Nobody listens there: an address that can be read is tried.
  const QString told = refusalOf(u"host=127.0.0.1 port=1 dbname=jxc connect_timeout=2"_qs);
  EXPECT_FALSE(told.isEmpty());
  EXPECT_FALSE(told.contains(u"连接地址有错"_qs)) << told.toStdString();
}

TEST_F(AccountPlace, ADatabaseFileOnANetworkShareIsRefusedWithTheWayOut) {
  openSqlite(file_, {.create = true});
  EXPECT_EQ(refusalOf(file_), "");
  QString asked;
  unsigned long kind = 0xff534d42;
  setFileSystemProbe([&](const QString& path) {
    asked = path;
    return kind;
  });
  const QString told = refusalOf(file_);
  EXPECT_TRUE(told.contains(u"网络共享"_qs) && told.contains(u"jxcctl copy"_qs)) << told.toStdString();
  EXPECT_EQ(asked, file_);
  // Before there is a file its folder tells; an address may lie anywhere.
  const QString made = folder_.filePath(u"new.mdb"_qs);
  EXPECT_TRUE(isOnNetworkShare(made));
  EXPECT_EQ(asked, folder_.path());
  EXPECT_THROW(makeDatabaseFile(made, [](const QString& beside) { openSqlite(beside, {.create = true}); }), DbError);
  EXPECT_EQ(QDir(folder_.path()).entryList({u"new.*"_qs}), QStringList()) << "nothing begun either";
  const QString unreachable = refusalOf(holding("host=127.0.0.1 port=1 dbname=jxc connect_timeout=2"));
  EXPECT_FALSE(unreachable.contains(u"网络共享"_qs)) << unreachable.toStdString();

  for (const unsigned long network : {0x6969UL, 0x517bUL, 0xfe534d42UL, 0xffffffffff534d42UL})
    EXPECT_TRUE(isNetworkFileSystem(network)) << network;
  for (const unsigned long local : {0UL, 0xef53UL, 0x58465342UL, 0x01021994UL, 0x9123683eUL, 0x794c7630UL})
    EXPECT_FALSE(isNetworkFileSystem(local)) << local;  // unknown, ext4, xfs, tmpfs, btrfs, overlay
}

TEST_F(AccountPlace, ASetWhosePlaceNoOtherTookStandsWhereItStood) {
  openSqlite(file_, {.create = true});
  test::writeBytes(file_ + u"-wal"_qs, "a log");
  EXPECT_THROW(makeDatabaseFile(file_, [](const QString&) {}), ConsoleRefusal) << "nothing was made beside it";
  const QString name = QFileInfo(file_).fileName();
  EXPECT_EQ(QDir(folder_.path()).entryList({name + u'*'}, QDir::Files), QStringList({name, name + u"-wal"_qs}));
}

}  // namespace jxc::account_place_test

// Every driver answers the messages of a table in the same slots, which the built-ins pass as a fast path.
#include <gtest/gtest.h>

#include "core/author/class_definition.h"
#include "core/text/text.h"
#include "db/drivers/dataserver.h"

namespace dv::test {
namespace {

// Each message by its slot: its name and kind letter, M a method, A an ACCESS and = an ASSIGN.
constexpr std::string_view kProtocol =
    "abortM aliasA alias= aliassymA appendM appenddbM appenddelimitedM appendsdfM asstringM averageM "
    "blobdirectexportM blobdirectgetM blobdirectimportM blobdirectputM blobexportM blobgetM blobimportM blobrootgetM "
    "blobrootlockM blobrootputM blobrootunlockM blockdoneM blockevalM bofA clearfilterM clearindexM clearlocateM "
    "clearrelationM clearscopeM closeM commitM concurrencA concurrenc= continueM copydbM copydelimitedM copysdfM "
    "copystructureM countM createdbM createindexM createorderM datafieldM dbstructM deleteM deleteallM deletedA "
    "deleteorderM driverA eofA errinfoA errorM evalM fcountA fieldgetM fieldgetformattedM fieldhyperlabelM fieldinfoM "
    "fieldnameM fieldposM fieldputM fieldspecM fieldstatusM fieldsymM fieldvalidateM filespecA filterA filter= flockM "
    "forblockA forblock= foundA getarrayM getarrfieldsM getlocateA getlookuptableM gobottomM gotoM gotopM headerA "
    "indexcheckM indexcheckA indexcountA indexextA indexkeyM indexkeyA indexlockA indexordM infoM initM isrelationA "
    "isrelation= joinM lastrecA locateM lockcurrentrecordM lockselectionM lupdateA nameA noivargetM noivarputM "
    "nomethodM notifyM orderbottoA orderbotto= orderdescendM orderinfoM orderisuniqueM orderkeyaddM orderkeycountM "
    "orderkeydelM orderkeygotoM orderkeynoA orderkeyno= orderkeynoM orderkeyvaA orderscopeM orderskipuniqueM "
    "ordertopscA ordertopsc= packM rddinfoM rddnameA readonlyA recallM recallallM reccountA recnoA recno= recordinfoM "
    "recsizeA refreshM registerclientM reindexM relationM relationobjectM replaceM resetnotificationM rlockM "
    "rlocklistA rlockverifyM rollbackM scopeA scope= seekM seekevalM setdatafieldM setfilterM setfound= setindexM "
    "setlocate= setorderM setorderconditionM setrelationM setselectiverelatM sharedA skipM sortM statusA sumM "
    "suspendnotificationM taskM totalM unlockM unregisterclientM updateM usedA usersdbfM whileblockA whileblock= zapM";

std::vector<std::string> slots_of(const char* class_name, size_t count) {
  std::vector<std::string> slots;
  for (const Member* member : ClassEntry::definition_of(class_name).slots) {
    if (slots.size() == count) break;
    slots.push_back(member->name + static_cast<char>(member->kind));
  }
  return slots;
}

TEST(TableProtocol, EveryDriverKeepsTheSlotsOfTheMessages) {
  std::vector<std::string> protocol;
  for (std::string_view slot : split_words(kProtocol, " ")) protocol.emplace_back(slot);
  ASSERT_EQ(protocol.size(), 171u);
  for (const char* driver : {kDataServer, "dbfidx", "ascirdd"}) {
    EXPECT_EQ(slots_of(driver, protocol.size()), protocol) << driver;
  }
}

}  // namespace
}  // namespace dv::test

#include "db/drivers/dataserver.h"

#include "core/runtime.h"
#include "core/text/text.h"

namespace dv {
namespace {

// The protocol of a table, apart from the three messages that report an unknown member.
constexpr std::string_view kMethods =
    "abort append appenddb appenddelimited appendsdf asstring average blobdirectexport blobdirectget blobdirectimport "
    "blobdirectput blobexport blobget blobimport blobrootget blobrootlock blobrootput blobrootunlock blockdone "
    "blockeval clearfilter clearindex clearlocate clearrelation clearscope close commit continue copydb copydelimited "
    "copysdf copystructure count createdb createindex createorder datafield dbstruct delete deleteall deleteorder "
    "error eval fieldget fieldgetformatted fieldhyperlabel fieldinfo fieldname fieldpos fieldput fieldspec "
    "fieldstatus fieldsym fieldvalidate flock getarray getarrfields getlookuptable gobottom goto gotop indexcheck "
    "indexkey indexord info init join locate lockcurrentrecord lockselection notify orderdescend orderinfo "
    "orderisunique orderkeyadd orderkeycount orderkeydel orderkeygoto orderkeyno orderscope orderskipunique pack "
    "rddinfo recall recallall recordinfo refresh registerclient reindex relation relationobject replace "
    "resetnotification rlock rlockverify rollback seek seekeval setdatafield setfilter setindex setorder "
    "setordercondition setrelation setselectiverelat skip sort sum suspendnotification task total unlock "
    "unregisterclient update usersdbf zap";

constexpr std::string_view kReadable =
    "alias aliassym bof concurrenc deleted driver eof errinfo fcount filespec filter forblock found getlocate header "
    "indexcheck indexcount indexext indexkey indexlock isrelation lastrec lupdate name orderbotto orderkeyno "
    "orderkeyva ordertopsc rddname readonly reccount recno recsize rlocklist scope shared status used whileblock";

constexpr std::string_view kAssignable =
    "alias concurrenc filter forblock isrelation orderbotto orderkeyno ordertopsc recno scope setfound setlocate "
    "whileblock";

constexpr Ivar kCargo{"cargo"};

Value report_missing(Value driver, Err number, const char* kind, std::string_view name) {
  vgs_rte(number, format("Class '%s' does not define %s '%s'", descriptor_of(driver).class_name().c_str(), kind,
                         std::string(name).c_str()));
  return driver;
}

Value report_missing_method(Value driver, std::string_view name) {
  return report_missing(driver, Err::illegal_method, "method", name);
}

Value unsupported_method(Method& m) { return report_missing_method(m.self, m.name()); }
Value unsupported_property(Method& m) { return report_missing_property(m.self, m.name()); }
Value unknown_method(Method& m) { return report_missing_method(m.self, m.args.text_or(1, "")); }
Value unknown_property(Method& m) { return report_missing_property(m.self, m.args.text_or(1, "")); }

void define_dataserver(Class& c) {
  c.letter(kDriverClassLetter)
      .exported(kCargo)
      .method("nomethod", unknown_method)
      .method("noivarget", unknown_property)
      .method("noivarput", unknown_property);
  for (std::string_view name : split_words(kMethods, " ")) c.method(name, unsupported_method);
  for (std::string_view name : split_words(kReadable, " ")) c.access(name, unsupported_property);
  for (std::string_view name : split_words(kAssignable, " ")) c.assign(name, unsupported_property);
  c.method_first("indexcheck").method_first("indexkey");
}

const ClassEntry dataserver_class(kDataServer, define_dataserver);

}  // namespace

Value report_missing_property(Value driver, std::string_view name) {
  return report_missing(driver, Err::illegal_instance, "instance", name);
}

}  // namespace dv

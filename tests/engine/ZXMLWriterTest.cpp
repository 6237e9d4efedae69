/*
 * Checks the XML text that ZXMLWriter produces from indexed field values, using small hand-built
 * metadata. Model links fake fields and groups into two trees and registers them by path in App,
 * which answers metadata queries through string keys. The helper write runs one writer over the
 * data, and readBack feeds the text to ZXMLReader so that a test can compare values instead of
 * markup. Tests change entries of app.values before a write to choose another behaviour, so each
 * test builds its own Model.
 */
#include "engine/zxml/ZXMLWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "common/ZXMLTestDoubles.h"
#include "engine/Exceptions.h"
#include "engine/DatenImpl.h"
#include "engine/iface/IMetaContainer.h"
#include "engine/iface/IMetaDatenartVZApp.h"
#include "engine/iface/IMetaFeld.h"
#include "engine/zxml/ZXMLReader.h"

using namespace pellorrules_49_0;
using namespace zxml_test;

namespace {

// Key/value store shared by the fakes. Feld, Container and App override the three getters again
// and forward them here, so a call through either of their base classes gives the same answer.
class Entity : public virtual IMetaEntity {
public:
    std::map<std::string, boost::any> values;
    const std::set<std::string>& getAnnotations() const override { return keys_; }
    const std::string& getName() const override { return name_; }
    // A missing key returns a reference to the member empty_, which lives as long as the object. A
    // value any_cast on that empty any throws boost::bad_any_cast, so a forgotten key shows up as
    // an exception in whoever casts it.
    const boost::any& getWert(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? empty_ : it->second;
    }

private:
    std::set<std::string> keys_;
    std::string name_ = "fake";
    boost::any empty_;
};

class Feld : public IMetaFeld, public Entity {
public:
    // The entries hold exactly a std::string and a bool. any_cast does no conversion, so another
    // stored type, such as a string literal's pointer, would make the cast fail.
    Feld(const std::string& path, bool transient = false) {
        values["PfadName"] = path;
        values["TransientField"] = transient;
    }
    const std::string& lookupSbKzText(const std::vector<int>&, const std::string&) const override { return none_; }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override { return getWert(key); }
    const std::string& lookupSbKz(const std::vector<int>&, const std::string&) const override { return none_; }
    std::string convert(const std::string& v, const DarstellungsInformation*, bool, IDefdatenSteuernummer*) const override { return v; }
    const std::set<std::string>& getAnnotations() const override { return Entity::getAnnotations(); }
    const std::string& getName() const override { return Entity::getName(); }
    const boost::any& getWert(const std::string& key) const override { return Entity::getWert(key); }

private:
    std::string none_;
};

class Container : public IMetaContainer, public Entity {
public:
    explicit Container(const std::string& path) { values["PfadName"] = path; }
    // The parameter types matter: the any must hold a vector of const interface pointers, and a
    // vector of Container* could not be cast to it. The pointers are not owned, so the listed
    // objects must outlive this one.
    void lists(std::vector<const IMetaContainer*> cs, std::vector<const IMetaFeld*> fs) {
        values["ContainerListe"] = cs;
        values["FelderListe"] = fs;
    }
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>&) const override { return getWert(key); }
    const std::set<std::string>& getAnnotations() const override { return Entity::getAnnotations(); }
    const std::string& getName() const override { return Entity::getName(); }
    const boost::any& getWert(const std::string& key) const override { return Entity::getWert(key); }
};

class App : public IMetaDatenartVZApp, public Entity {
public:
    std::map<std::string, const IMetaFeld*> felder;
    std::map<std::string, const IMetaContainer*> container;
    bool dovi = false;
    boost::any getWertParams(const std::string& key, const std::vector<boost::any>& params) const override {
        // The first parameter is taken as a path or annotation name. An empty list counts as an
        // empty name, while a first entry that is not a std::string throws.
        const std::string p = params.empty() ? std::string() : boost::any_cast<std::string>(params[0]);
        if (key == "MetaFeld") {
            auto it = felder.find(p);
            // An unknown path gives an any holding a typed null pointer, not an empty any. The
            // caller's any_cast then succeeds and the caller can test for null.
            return boost::any(it == felder.end() ? static_cast<const IMetaFeld*>(nullptr) : it->second);
        }
        if (key == "MetaContainer") {
            auto it = container.find(p);
            return boost::any(it == container.end() ? static_cast<const IMetaContainer*>(nullptr) : it->second);
        }
        if (key == "Annotation") {
            // Without dovi, an annotation query fails with the exception that a cast of a wrongly
            // typed value would raise. With it, DOVI_DV answers "ja" and other names answer an
            // empty string.
            if (!dovi) throw boost::bad_any_cast();
            return boost::any(std::string(p == "DOVI_DV" ? "ja" : ""));
        }
        return getWert(key);
    }
    const std::set<std::string>& getAnnotations() const override { return Entity::getAnnotations(); }
    const std::string& getName() const override { return Entity::getName(); }
    const boost::any& getWert(const std::string& key) const override { return Entity::getWert(key); }
};

// /R (fields Datum; group Fall), /R/Fall (fields Kz10, Kz09, Temp (transient)), /Anhaenge (field Datei,
// group Anhaenge), /Anhaenge/Anhaenge (field X).
struct Model {
    // The lists and maps below store the addresses of these members. A copied Model would still
    // point at the fields and groups of its source, so pass it by reference.
    Feld datum{"/R/Datum"}, kz10{"/R/Fall/Kz10"}, kz09{"/R/Fall/Kz09"}, temp{"/R/Fall/Temp", true};
    Feld datei{"/Anhaenge/Datei"}, x{"/Anhaenge/Anhaenge/X"};
    Container r{"/R"}, fall{"/R/Fall"}, anh{"/Anhaenge"}, inner{"/Anhaenge/Anhaenge"};
    App app;
    Model() {
        r.lists({&fall}, {&datum});
        // Kz10 stands before Kz09 on purpose of the order test: this list, not the name or the
        // order of insertion, decides the order in the output.
        fall.lists({}, {&kz10, &kz09, &temp});
        anh.lists({&inner}, {&datei});
        inner.lists({}, {&x});
        // The map key is read back from the object's own PfadName, so the lookup path and the
        // stored path cannot drift apart.
        for (Feld* f : {&datum, &kz10, &kz09, &temp, &datei, &x}) app.felder[boost::any_cast<std::string>(f->getWert("PfadName"))] = f;
        for (Container* c : {&r, &fall, &anh, &inner}) app.container[boost::any_cast<std::string>(c->getWert("PfadName"))] = c;
        app.values["A12DV"] = true;
        app.values["ContainerListe"] = std::vector<const IMetaContainer*>{&r, &anh};
        app.values["zXMLRootGroupLevelAsRoot"] = false;
        app.values["zXMLRootElementName"] = std::string("Root");
        app.values["AnhaengeVersion"] = std::string("3");
        app.values["AppVersion"] = std::string("2024.1");
        // The ampersand makes attribute escaping visible in each expected text that contains this
        // namespace.
        app.values["DVLNamespace"] = std::string("http://example.org/dvl?a=1&b=2");
        app.values["AnhaengeNamespace"] = std::string("http://example.org/anh");
        app.values["zXMLSchemaSpecificationVersion"] = std::string("1.8");
    }
};

// There is one index for each path level, counted from 1. For "/R/Fall/Kz09", {1, 2, 1} means the
// first Kz09 in the second Fall of the first R.
void add(DatenImpl& d, const std::string& path, std::vector<int> ix, const std::string& v) {
    d.addWert(RtExternalIdentifier(path, std::move(ix), -2), v);
}

std::string write(const Model& m, IDaten& daten, IDoviDaten* dovi = nullptr, bool escape = true) {
    // A new writer is built for each call, so changes made to app.values between two calls are in
    // place before its constructor runs.
    ZXMLWriter writer(&m.app);
    ZXMLWriteParameter p;
    p.escapeValues = escape;
    std::string out;
    writer.write(out, daten, nullptr, dovi, p, 0);
    return out;
}

using Triple = std::tuple<std::string, std::vector<int>, std::string>;

// The result is a set, so comparing it checks paths, indices and values but not the order of
// elements.
std::set<Triple> readBack(const std::string& xml) {
    OrderedDaten daten;
    Steuerung steuerung;
    ZXMLReadTargets t;
    t.daten = &daten;
    t.steuerungsInformation = &steuerung;
    ZXMLErrorList errors;
    ZXMLReader("", "", true, "", true, false).read(xml, t, nullptr, errors); // throws when not well-formed
    std::set<Triple> out;
    for (const auto& [id, v] : daten.values) out.emplace(id.getName(), id.getIndices(), v);
    return out;
}

} // namespace

TEST(ZXMLWriter, RefusesHModelsAndBadParameters) {
    Model m;
    m.app.values["A12DV"] = false;
    try {
        ZXMLWriter w(&m.app);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The given IMetaDatenartVZApp must not correspond to an H model.");
    }
    m.app.values["A12DV"] = true;
    ZXMLWriter w(&m.app);
    DatenImpl daten, zusatz;
    add(zusatz, "/R/Datum", {1, 1}, "x");
    // The same string goes through three refused writes and is compared at the end, which shows
    // that a failed write leaves the caller's output untouched.
    std::string out = "unchanged";
    try {
        w.write(out, daten, &zusatz, nullptr, ZXMLWriteParameter(), 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The parameter 'zusatzDaten' must be empty or null.");
    }
    ZXMLWriteParameter p;
    p.vorsatz = "x";
    try {
        w.write(out, daten, nullptr, nullptr, p, 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The parameter 'vorsatz' inside the parameter 'parameter' must be empty.");
    }
    DatenImpl unknown;
    add(unknown, "/R/Nope", {1, 1}, "x");
    try {
        w.write(out, unknown, nullptr, nullptr, ZXMLWriteParameter(), 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The field identifier '/R/Nope' is not modelled in the meta data.");
    }
    EXPECT_EQ(out, "unchanged");
}

TEST(ZXMLWriter, EmptyDataGivesTheFramedRoot) {
    Model m;
    DatenImpl daten;
    const std::string out = write(m, daten);
    // Groups without values produce no element, and no attachment part appears although
    // AnhaengeVersion is set.
    EXPECT_EQ(out, "<Root xmlns=\"http://example.org/dvl?a=1&amp;b=2\" version=\"2024.1\"></Root>");
    // well-formed: the reader sees the empty root as its only (empty) leaf
    EXPECT_EQ(readBack(out), (std::set<Triple>{{"/Root", {1}, ""}}));
}

TEST(ZXMLWriter, OneValue) {
    Model m;
    DatenImpl daten;
    add(daten, "/R/Fall/Kz09", {1, 1, 1}, "42");
    const std::string out = write(m, daten);
    EXPECT_EQ(out, "<Root xmlns=\"http://example.org/dvl?a=1&amp;b=2\" version=\"2024.1\"><R><Fall><Kz09>42</Kz09></Fall></R></Root>");
    // With this switch on, the group R itself becomes the root element, so the wrapping Root level
    // disappears.
    m.app.values["zXMLRootGroupLevelAsRoot"] = true;
    m.app.values["zXMLRootElementName"] = std::string("R");
    // An empty namespace removes the whole xmlns attribute instead of writing it with an empty
    // value.
    m.app.values["DVLNamespace"] = std::string();
    EXPECT_EQ(write(m, daten), "<R version=\"2024.1\"><Fall><Kz09>42</Kz09></Fall></R>");
}

TEST(ZXMLWriter, GapCheck) {
    Model m;
    DatenImpl gap;
    add(gap, "/R/Fall/Kz09", {1, 1, 1}, "a");
    // Instances 1 and 3 exist without 2, so the message names the field. Adding 2 afterwards
    // closes the gap, which shows that the order of insertion does not count.
    add(gap, "/R/Fall/Kz09", {1, 1, 3}, "c");
    try {
        write(m, gap);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The given data contains gaps (see /R/Fall/Kz09).");
    }
    add(gap, "/R/Fall/Kz09", {1, 1, 2}, "b");
    EXPECT_NO_THROW(write(m, gap));
    DatenImpl single;
    // A lone value in the second Fall leaves the first one missing. The field's own index is 1, so
    // the gap is reported for the group and not for Kz09.
    add(single, "/R/Fall/Kz09", {1, 2, 1}, "x");
    try {
        write(m, single);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The given data contains gaps (see /R/Fall).");
    }
}

TEST(ZXMLWriter, OrderFollowsTheMetadataAndSkipsTransientAndContainers) {
    Model m;
    DatenImpl daten;
    add(daten, "/R/Fall/Kz09", {1, 1, 1}, "9");
    add(daten, "/R/Fall/Temp", {1, 1, 1}, "t");
    add(daten, "/R/Fall/Kz10", {1, 1, 1}, "10");
    // This path belongs to a group and has no entry in app.felder. The value is dropped without an
    // error, unlike the unknown path "/R/Nope".
    add(daten, "/R/Fall", {1, 1}, "group");
    add(daten, "/R/Datum", {1, 1}, "d");
    EXPECT_EQ(write(m, daten), "<Root xmlns=\"http://example.org/dvl?a=1&amp;b=2\" version=\"2024.1\"><R><Datum>d</Datum>"
                               "<Fall><Kz10>10</Kz10><Kz09>9</Kz09></Fall></R></Root>");
}

TEST(ZXMLWriter, EscapingOfValuesAndAttributes) {
    Model m;
    m.app.dovi = true;
    DatenImpl daten;
    add(daten, "/R/Datum", {1, 1}, "<a & \"b\" 'c'> \xC3\xA4");
    Dovi dovi;
    dovi.doviId = "d\"1";
    dovi.verifikationsId = "v<2>";
    // The reference is stored under the same path and indices as the value, which ties the
    // attribute to that one Datum element.
    dovi.setReferenzId(RtExternalIdentifier("/R/Datum", {1, 1}, -2), "r&'");
    const std::string out = write(m, daten, &dovi);
    EXPECT_NE(out.find("<Datum referenzId=\"r&amp;&apos;\">&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt; \xC3\xA4</Datum>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" doviId=\"d&quot;1\" verifikationsId=\"v&lt;2&gt;\""), std::string::npos) << out;
    const auto back = readBack(out);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::get<2>(*back.begin()), "<a & \"b\" 'c'> \xC3\xA4");
    // without escaping the value goes out as it is
    EXPECT_NE(write(m, daten, nullptr, false).find("<Datum><a & \"b\" 'c'> \xC3\xA4</Datum>"), std::string::npos);
}

TEST(ZXMLWriter, AttachmentsBySchemaVersion) {
    Model m;
    DatenImpl daten;
    add(daten, "/R/Datum", {1, 1}, "d");
    add(daten, "/Anhaenge/Datei", {1, 1}, "f");
    add(daten, "/Anhaenge/Anhaenge/X", {1, 1, 1}, "x");
    const std::string old = write(m, daten);
    // For version 1.8 the outer group follows </Root> as a second top-level element and uses the
    // DVL namespace. Two top-level elements are not one well-formed document, so the text is
    // searched and not read back.
    EXPECT_NE(old.find("</Root><Anhaenge xmlns=\"http://example.org/dvl?a=1&amp;b=2\" version=\"3\"><Datei>f</Datei>"
                       "<Anhaenge><X>x</X></Anhaenge></Anhaenge>"),
              std::string::npos)
        << old;
    m.app.values["zXMLSchemaSpecificationVersion"] = std::string("2.0");
    const std::string neu = write(m, daten);
    // For version 2.0 the inner Anhaenge group becomes the top-level element, with its own
    // namespace. Datei belongs to the outer group and therefore drops out.
    EXPECT_NE(neu.find("</Root><Anhaenge xmlns=\"http://example.org/anh\" version=\"3\"><X>x</X></Anhaenge>"), std::string::npos)
        << neu;
    EXPECT_EQ(neu.find("Datei"), std::string::npos);
}

TEST(ZXMLWriter, RoundTripThroughTheReader) {
    Model m;
    // R must be the root here. Under the extra Root element the paths read back would begin with
    // /Root and could not equal the input.
    m.app.values["zXMLRootGroupLevelAsRoot"] = true;
    m.app.values["zXMLRootElementName"] = std::string("R");
    DatenImpl daten;
    // The values cover markup characters, both quotes, a multi-byte character, a second Fall and
    // an empty second Kz09, which must survive as an instance of its own.
    const std::set<Triple> input = {
        {"/R/Datum", {1, 1}, "2024-01-31"},       {"/R/Fall/Kz10", {1, 1, 1}, "a&b"},
        {"/R/Fall/Kz09", {1, 1, 1}, "<1>"},       {"/R/Fall/Kz09", {1, 1, 2}, ""},
        {"/R/Fall/Kz10", {1, 2, 1}, "\xE2\x82\xAC"}, {"/R/Fall/Kz09", {1, 2, 1}, "'\""},
    };
    for (const auto& [path, ix, v] : input) add(daten, path, ix, v);
    const std::string out = write(m, daten);
    EXPECT_EQ(readBack(out), input) << out;
}

#pragma once
// IXmlReadableData: a record that fills itself from one element of an XML
// text resource (see XmlManager). The element's attributes are its fields,
// all strings; a record reads the ones it knows and ignores the rest.
// Implementations throw (MissingKeyError from XmlRecord::Get) when an
// attribute they need is absent, so a bad resource fails at its load.
#include "eng/data/xml_table.h"

namespace nautilo {

class IXmlReadableData {
public:
  virtual ~IXmlReadableData() = default;
  // Reads the record's fields from the element's attributes.
  virtual void Initialize(const eng::XmlRecord& attributes) = 0;
};

}  // namespace nautilo

#include "Packages/SaveFiles/CofferHandlers.h"

namespace Packages {

void Coffer_Enum::Write(Transil::Object* data, CofferWriter& writer)
{
    if (data == nullptr)
        Transil::ThrowNullReference();
    // Unboxing as Int32 accepts an Int32 and an enumeration over one; byte and 64-bit enumerations fail.
    writer.Write(*static_cast<int32_t*>(Transil::Unbox(data, Transil::ClassOf<int32_t>())));
}

Transil::Object* Coffer_Enum::Read(CofferReader& reader) { return Transil::BoxValue(reader.Read_int()); }

void Coffer_string::Write(Transil::Object* data, CofferWriter& writer)
{
    writer.Write(Transil::Cast<Transil::String>(data));
}

Transil::Object* Coffer_string::Read(CofferReader& reader) { return reader.Read_string(); }

}  // namespace Packages

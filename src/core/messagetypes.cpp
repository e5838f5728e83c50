/*
 * Gives each shared struct a run-time name in Qt's type registry; ComData gets two, one with an
 * ampersand.
 */
#include "messagetypes.h"

void registerSharedTypes()
{
    qRegisterMetaType<ComData>("ComData&");
    qRegisterMetaType<ComData>("ComData");
    qRegisterMetaType<MessageCtl>("MessageCtl");
    qRegisterMetaType<TypeNumCH>("TypeNumCH");
    qRegisterMetaType<SendType>("SendType");
    qRegisterMetaType<SendPack>("SendPack");
    qRegisterMetaType<SendMesStr>("SendMesStr");
}

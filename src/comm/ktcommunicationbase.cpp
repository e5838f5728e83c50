/*
 * Stores the transport's type and by default matches connections by exact type and address.
 */
#include "ktcommunicationbase.h"

KTCommunicationBase::KTCommunicationBase(QString type, QObject *parent)
    : QObject(parent), type(std::move(type))
{
}

bool KTCommunicationBase::sameConnection(const SendType &to, const SendType &from) const
{
    return to.type == from.type && to.addr == from.addr;
}

/*
 * Picks the main camera on the first frame and turns the object towards its position in every
 * frame after.
 */
#include "world/furniture/BillBoard.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

void BillBoard::OnFirstFrame()
{
    m_Camera = Camera::Main();
}

void BillBoard::OnFrame()
{
    if (m_Camera)
        GetTransform()->LookAt(m_Camera->GetTransform()->Position(), Vector3::Up);
}

DESCRIBE(BillBoard)
{
    Base<Component>();
    FIELDS(m_Camera);
}

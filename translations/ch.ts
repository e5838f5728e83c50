<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DPeqDrawView</name>
    <message>
        <source>%1(Gain:%2dB Q:%3 Freq:%4Hz)</source>
        <translation>%1(Gain:%2dB Q:%3 Freq:%4Hz)</translation>
    </message>
    <message>
        <source>L(Freq:%1Hz)</source>
        <translation>L(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>H(Freq:%1Hz)</source>
        <translation>H(Freq:%1Hz)</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>EQ BYPASS</translation>
    </message>
</context>
<context>
    <name>DeqView</name>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>滤波器类型</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>最大效果</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>释放</translation>
    </message>
</context>
<context>
    <name>EqualizerView</name>
    <message>
        <source>HP</source>
        <translation>HP</translation>
    </message>
    <message>
        <source>LP</source>
        <translation>LP</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>相位曲线</source>
        <translation>相位曲线</translation>
    </message>
</context>
<context>
    <name>KTToolBtn</name>
    <message>
        <source>Button Text</source>
        <translation>Button Text</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Updata</source>
        <translation>Updata</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>设备已连接</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>口</source>
        <translation>口</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>INPUT A</source>
        <translation>输入 A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>输入 B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>输入 C</translation>
    </message>
    <message>
        <source>INPUTD</source>
        <translation>INPUTD</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>动态均衡</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>图示均衡</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>参量均衡</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>输出 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>输出 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>输出 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>输出 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>输出 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>输出 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>输出 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>输出 8</translation>
    </message>
    <message>
        <source>FIR</source>
        <translation>FIR</translation>
    </message>
    <message>
        <source>Orvel Files(*.ov)</source>
        <translation>Orvel Files(*.ov)</translation>
    </message>
</context>
<context>
    <name>PeqView</name>
    <message>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
    <message>
        <source> Q  </source>
        <translation> Q  </translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>INPUT A</source>
        <translation>输入 A</translation>
    </message>
    <message>
        <source>INPUT B</source>
        <translation>输入 B</translation>
    </message>
    <message>
        <source>INPUT C</source>
        <translation>输入 C</translation>
    </message>
    <message>
        <source>INPUT D</source>
        <translation>输入 D</translation>
    </message>
    <message>
        <source>OUTPUT 1</source>
        <translation>输出 1</translation>
    </message>
    <message>
        <source>OUTPUT 2</source>
        <translation>输出 2</translation>
    </message>
    <message>
        <source>OUTPUT 3</source>
        <translation>输出 3</translation>
    </message>
    <message>
        <source>OUTPUT 4</source>
        <translation>输出 4</translation>
    </message>
    <message>
        <source>OUTPUT 5</source>
        <translation>输出 5</translation>
    </message>
    <message>
        <source>OUTPUT 6</source>
        <translation>输出 6</translation>
    </message>
    <message>
        <source>OUTPUT 7</source>
        <translation>输出 7</translation>
    </message>
    <message>
        <source>OUTPUT 8</source>
        <translation>输出 8</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Device Connected</source>
        <translation>设备已连接</translation>
    </message>
    <message>
        <source>Device DisConnected</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>Setting Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Groups Groups</source>
        <translation>联调组</translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation>动态均衡</translation>
    </message>
    <message>
        <source>GEQ</source>
        <translation>图示均衡</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation>参量均衡</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source>Signal Generator</source>
        <translation>信号发生器</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message>
        <source>Comp &amp; Gate</source>
        <translation>压限器 &amp; 噪声门</translation>
    </message>
    <message>
        <source>Matrix</source>
        <translation>路由</translation>
    </message>
    <message>
        <source>Store to device</source>
        <translation>存储到设备</translation>
    </message>
    <message>
        <source>Recall to device</source>
        <translation>调取预设</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>通道复制成功！</source>
        <translation>通道复制成功！</translation>
    </message>
    <message>
        <source>数据更新完成！</source>
        <translation>数据更新完成！</translation>
    </message>
    <message>
        <source>是否关闭软件！</source>
        <translation>是否关闭软件！</translation>
    </message>
    <message>
        <source>Device Disconnect</source>
        <translation>设备断开</translation>
    </message>
    <message>
        <source>Device Connect</source>
        <translation>设备连接</translation>
    </message>
    <message>
        <source>Connecting, please wait.</source>
        <translation>正在连接，请稍等。</translation>
    </message>
    <message>
        <source>正在连接，请稍等。</source>
        <translation>正在连接，请稍等。</translation>
    </message>
    <message>
        <source>网络异常，请检查相应的接口 !</source>
        <translation>网络异常，请检查相应的接口 !</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>打开数据</translation>
    </message>
    <message>
        <source>数据出错！</source>
        <translation>数据出错！</translation>
    </message>
    <message>
        <source>这不是有效的工程文件，未做任何更改！</source>
        <translation>这不是有效的工程文件，未做任何更改！</translation>
    </message>
    <message>
        <source>数据打开完成！</source>
        <translation>数据打开成功！</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>保存数据</translation>
    </message>
    <message>
        <source>数据保存完成！</source>
        <translation>数据保存完成！</translation>
    </message>
    <message>
        <source>Cut Above</source>
        <translation>阈值之上衰减</translation>
    </message>
    <message>
        <source>Cut Below</source>
        <translation>阈值之下衰减</translation>
    </message>
    <message>
        <source>Boost Above</source>
        <translation>阈值之上提升</translation>
    </message>
    <message>
        <source>Boost Below</source>
        <translation>阈值之下提升</translation>
    </message>
    <message>
        <source>启动模式</source>
        <translation>启动模式</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>最大效果</source>
        <translation>最大效果</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>启动</translation>
    </message>
    <message>
        <source>释放</source>
        <translation>释放</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q值</translation>
    </message>
    <message>
        <source>滤波器类型</source>
        <translation>滤波器类型</translation>
    </message>
    <message>
        <source>阀值</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>OUTPUT Garphics EQ</source>
        <translation>输出均衡器</translation>
    </message>
    <message>
        <source>INPUT Garphics EQ</source>
        <translation>输入均衡器</translation>
    </message>
    <message>
        <source>EQ BYPASS</source>
        <translation>均衡旁通</translation>
    </message>
    <message>
        <source>EQ RESET</source>
        <translation>均衡复位</translation>
    </message>
    <message>
        <source>Select Freq：</source>
        <translation>选择频率：</translation>
    </message>
    <message>
        <source>Gain：</source>
        <translation>增益：</translation>
    </message>
    <message>
        <source>Groups：</source>
        <translation>联调组：</translation>
    </message>
    <message>
        <source>Freq</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q值</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
</TS>
